#pragma once
// The channel editor: a channel's name and instrument, and the mute, solo and all-on buttons. The
// instrument list and the three buttons notify the main window at once (so a playing piece changes
// its sound and its voices while the dialog is open); the name and the instrument wait for OK.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

struct TChannel_Editor_Data {
    int channel = 1;
    std::string name;
    bool muted = false;
    std::vector<std::string> patch_names;
    int patch = 0;
    bool music_possible = false; // the channel has a notes vector
};

class TMIDI_Channel_Editor : public QDialog {
    Q_OBJECT
public:
    // caption: "Editing channel " and the channel row's caption.
    TMIDI_Channel_Editor(const TChannel_Editor_Data& data, const std::string& caption,
                         QWidget* parent = nullptr);

    std::string channel_name() const;
    int patch() const;
    bool muted() const { return muted_; }

    QLineEdit& name_edit() { return *name_; }
    QComboBox& patches() { return *patches_; }
    QLabel& music_possible() { return *music_possible_; }
    QToolButton& mute_button() { return *mute_; }
    QToolButton& solo_button() { return *solo_; }
    QToolButton& all_on_button() { return *all_on_; }

    // The instrument tried while the dialog was open goes back to the one the channel had.
    void reject() override;

private:
    QToolButton* add_button(const char* name, const char* hint, const char* picture);
    void set_muted(bool muted);

    int channel_;
    int original_patch_;
    bool muted_;
    QLineEdit* name_ = nullptr;
    QComboBox* patches_ = nullptr;
    QLabel* music_possible_ = nullptr;
    QToolButton* mute_ = nullptr;
    QToolButton* solo_ = nullptr;
    QToolButton* all_on_ = nullptr;
};
