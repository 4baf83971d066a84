/*
 * Shows the names as list rows and keeps their addresses in a parallel vector; a click passes the
 * row number to open_entry(), which checks the address before calling open_url.
 */
#include "Credit.h"

#include "Credit_Entries.h"

#include <QDesktopServices>

TCredit::TCredit(QWidget* parent) : QListWidget(parent) {
    setObjectName("Credit");
    setWordWrap(true);
    open_url = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { open_entry(row(item)); });
}

// Both appends belong together: row n must match addresses_[n].
void TCredit::add(const std::string& name, const std::string& address) {
    addItem(QString::fromStdString(name));
    addresses_.push_back(address);
}

bool TCredit::open_entry(int row) {
    if (row < 0 || static_cast<size_t>(row) >= addresses_.size()) return false;
    const std::string& address = addresses_[static_cast<size_t>(row)];
    if (!credit_address_opens(address)) return false;
    // StrictMode rejects a malformed address instead of correcting it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid()) return false;
    open_url(url);
    return true;
}
