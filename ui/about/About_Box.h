#pragma once
// "About the Velutone": the program, its owner, version, licence and the machine's memory, and the
// credits, which "&Credits" shows by making the window taller.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class TCredit;
class TGlobal;

class TAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int short_height = 300;
    static constexpr int tall_height = 500;

    explicit TAbout(TGlobal& settings, QWidget* parent = nullptr);

    TCredit& credits() { return *credit_; }
    QPushButton& credits_button() { return *credits_button_; }
    QLabel& label(const char* name) const;
    // "&Credits": the tall window with the credits, or the short one without.
    void toggle_credits();
    bool credits_shown() const { return tall_; }

private:
    void show_credits(bool on);

    QLabel* credits_label_ = nullptr;
    bool tall_ = false;
    TCredit* credit_ = nullptr;
    QPushButton* credits_button_ = nullptr;
};
