#pragma once
// The About box's list of credits: names shown, an address behind each; a click opens the address when
// it is a web page or an e-mail address.
#include <QListWidget>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

class TCredit : public QListWidget {
    Q_OBJECT
public:
    explicit TCredit(QWidget* parent = nullptr);

    void add(const std::string& name, const std::string& address);
    const std::string& address_at(int row) const { return addresses_.at(static_cast<size_t>(row)); }
    // Opens the entry's address when the rule allows it; returns whether it did.
    bool open_entry(int row);

    // How an address is opened: the desktop's handler; tests record instead.
    std::function<void(const QUrl&)> open_url;

private:
    std::vector<std::string> addresses_;
};
