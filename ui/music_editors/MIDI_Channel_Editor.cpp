/*
 * Shows a copy of one channel's data and posts messages while the user tries things out.
 * Instrument choices and the mute, solo and all-on buttons each post at once with the channel
 * number. OK posts nothing: the caller reads channel_name(), patch() and muted() afterwards.
 * Cancelling posts the original instrument if another is selected, but does not take back mute,
 * solo or all-on.
 */
#include "MIDI_Channel_Editor.h"

#include "User_Interface.h"
#include "Window_Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TMIDI_Channel_Editor::TMIDI_Channel_Editor(const TChannel_Editor_Data& data, const std::string& caption,
                                           QWidget* parent)
    : QDialog(parent), channel_(data.channel), original_patch_(data.patch), muted_(data.muted) {
    setObjectName("MIDI_Channel_Editor");
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(QString::fromStdString(data.name), this);
    name_->setObjectName("Name_Edit");
    form->addRow("&Name", name_);
    patches_ = new QComboBox(this);
    patches_->setObjectName("Patches");
    // Names are added in order, so a row in the list is the patch number that patch() returns and
    // the message carries.
    for (size_t i = 0; i < data.patch_names.size(); ++i)
        patches_->addItem(QString::fromStdString(data.patch_names[i]));
    patches_->setCurrentIndex(data.patch);
    patches_->setMaxVisibleItems(20);
    form->addRow("&Instrument", patches_);
    music_possible_ = new QLabel(data.music_possible ? "Yes" : "No", this);
    music_possible_->setObjectName("Label2");
    form->addRow("Music possible", music_possible_);
    layout->addLayout(form);

    // The instrument is heard at once while a piece plays; OK only keeps it.
    connect(patches_, &QComboBox::activated, this,
            [this](int index) { post_message(msg_patch_changed, channel_, index); });

    auto* row = new QHBoxLayout;
    mute_ = add_button("Button_Mute", "Mute channel", "&Mute");
    mute_->setCheckable(true);
    // Emits no clicked signal, so showing the initial state posts no toggle.
    mute_->setChecked(muted_);
    solo_ = add_button("Button_Solo", "Solo channel", "&Solo");
    all_on_ = add_button("Button_All_On", "All channels on", "&All on");
    for (QToolButton* button : {mute_, solo_, all_on_})
        row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
    // The main window's answer is not awaited: muted_ is the dialog's own record. From false, a
    // click posts the toggle and makes it true, and set_muted() then brings the button into line
    // with it.
    connect(mute_, &QToolButton::clicked, this, [this] {
        post_message(msg_channel_toggle, channel_);
        set_muted(!muted_);
    });
    // Solo leaves this channel sounding, so the record becomes unmuted whatever it was.
    connect(solo_, &QToolButton::clicked, this, [this] {
        post_message(msg_channel_solo, channel_);
        set_muted(false);
    });
    connect(all_on_, &QToolButton::clicked, this, [this] {
        post_message(msg_channel_all_on, channel_);
        set_muted(false);
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QToolButton* TMIDI_Channel_Editor::add_button(const char* name, const char* hint, const char* text) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void TMIDI_Channel_Editor::set_muted(bool muted) {
    muted_ = muted;
    mute_->setChecked(muted);
}

std::string TMIDI_Channel_Editor::channel_name() const {
    return name_->text().toStdString();
}
// Gives -1 when no instrument is selected, as with an empty list.
int TMIDI_Channel_Editor::patch() const {
    return patches_->currentIndex();
}

// Escape and closing the window end here too. Opened with patch 5 and left at 12, it posts 5; with
// 5 still selected it posts nothing.
void TMIDI_Channel_Editor::reject() {
    if (patch() != original_patch_) post_message(msg_patch_changed, channel_, original_patch_);
    QDialog::reject();
}
