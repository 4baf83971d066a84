/*
 * Builds the dialog's two groups from a single snapshot of the settings and reads the fields back
 * when it is accepted. Nothing is written while the user edits: values() collects the widgets'
 * contents, and accept() hands them to apply_preferences together with the player. Cancel goes
 * straight to QDialog::reject and so changes nothing. Both build functions must have run before
 * values() or the accessors are used, since they create the widgets behind the member pointers.
 */
#include "Preferences.h"

#include "User_Interface.h"
#include "synth/Synth_Port.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// A field with a Browse button beside it that fills it with a chosen file.
QWidget* file_field(QLineEdit*& edit, QPushButton*& button, const char* edit_name, const char* button_name,
                    const char* button_caption, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // edit and button refer to the caller's members, so the dialog's own pointers are set here.
    // The row owns both widgets; the caller fills in the text and connects the button.
    edit = new QLineEdit(row);
    edit->setObjectName(edit_name);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 36);
    button = new QPushButton(button_caption, row);
    button->setObjectName(button_name);
    // Push buttons in a QDialog are auto-default and would take the Enter key over from OK once
    // they have the focus.
    button->setAutoDefault(false);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

void browse(QLineEdit* edit, const char* caption, const char* filter) {
    // The file chooser starts in the folder of the present entry: /music/a.mid gives /music. If no
    // path comes back, the field keeps its text.
    const std::string folder = QFileInfo(edit->text()).absolutePath().toStdString();
    if (auto path = user_interface().choose_file_to_open(caption, filter, folder))
        edit->setText(text_of(*path));
}

} // namespace

TPreferences_Dialog::TPreferences_Dialog(TGlobal& settings, TPlayer& player,
                                         const std::vector<std::string>& ports, QWidget* parent)
    : QDialog(parent), settings_(settings), player_(player) {
    setObjectName("Preferences");
    setWindowTitle("Preferences");
    const TPreferences_Values values = preferences_values(settings);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(build_general(values, ports));
    layout->addWidget(build_sound(values.sound));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // This leads to the override below, which stores the values before it closes the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &TPreferences_Dialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QWidget* TPreferences_Dialog::build_general(const TPreferences_Values& values,
                                            const std::vector<std::string>& ports) {
    auto* group = new QGroupBox("General", this);
    auto* form = new QFormLayout(group);
    // splash_music_ and browse_ are null until this call, so the lines that use them must come
    // after it.
    QWidget* splash = file_field(splash_music_, browse_, "Splash_Music", "Open_Button", "&Browse", group);
    splash_music_->setText(text_of(values.splash_music));
    connect(browse_, &QPushButton::clicked, this,
            [this] { browse(splash_music_, "Startup MIDI file", "Midi file (*.mid)|*.mid"); });
    auto* splash_label = new QLabel("&Startup MIDI file", group);
    // addRow makes the field the label's buddy only when it is given the caption as text. Here the
    // field is a container, so the shortcut has to be pointed at the edit inside it.
    splash_label->setBuddy(splash_music_);
    form->addRow(splash_label, splash);

    output_port_ = new QComboBox(group);
    output_port_->setObjectName("Output_Port");
    for (const std::string& port : ports)
        output_port_->addItem(text_of(port));
    // With three ports, 0 to 2 select an entry, while a stored 3 leaves the box without a
    // selection. values() then reports -1 as the port.
    output_port_->setCurrentIndex(values.midi_out_port < static_cast<int>(ports.size()) ? values.midi_out_port
                                                                                        : -1);
    form->addRow("&MIDI output port", output_port_);

    color_edit_ = new QLineEdit(text_of(values.colors), group);
    color_edit_->setObjectName("Color_Edit");
    form->addRow("&Colors", color_edit_);

    name_ = new QLineEdit(text_of(values.user_name), group);
    name_->setObjectName("Name_Edit");
    form->addRow("&Name", name_);
    company_ = new QLineEdit(text_of(values.user_company), group);
    company_->setObjectName("Company_Edit");
    form->addRow("&Company", company_);
    return group;
}

QWidget* TPreferences_Dialog::build_sound(const TSynth_Settings& sound) {
    auto* group = new QGroupBox("Sound of the built-in synthesizer", this);
    group->setObjectName("Sound");
    auto* form = new QFormLayout(group);
    QWidget* font =
        file_field(soundfont_, soundfont_browse_, "SoundFont_Edit", "SoundFont_Button", "B&rowse", group);
    soundfont_->setText(text_of(sound.soundfont));
    // The font found on the system is shown only as placeholder text, visible while the field is
    // empty. values() still returns an empty path in that case, so the found file does not become
    // a stored choice.
    const std::string found = find_soundfont();
    soundfont_->setPlaceholderText(found.empty() ? QString("No SoundFont is installed")
                                                 : text_of(found) + " (found on this system)");
    connect(soundfont_browse_, &QPushButton::clicked, this,
            [this] { browse(soundfont_, "SoundFont", "SoundFont (*.sf2;*.sf3)|*.sf2;*.sf3"); });
    auto* font_label = new QLabel("Sound&Font", group);
    font_label->setBuddy(soundfont_);
    form->addRow(font_label, font);

    audio_driver_ = new QComboBox(group);
    audio_driver_->setObjectName("Audio_Driver");
    // The caption is what the user sees, while the name travels as item data for values(). If no
    // name matches the setting, the box stays on its first entry, which Qt selects when it is
    // added, and values() returns that one.
    for (const TAudio_Driver_Choice& choice : audio_driver_choices) {
        audio_driver_->addItem(choice.caption, QString(choice.name));
        if (sound.audio_driver == choice.name) audio_driver_->setCurrentIndex(audio_driver_->count() - 1);
    }
    form->addRow("&Audio output", audio_driver_);

    sample_rate_ = new QComboBox(group);
    sample_rate_->setObjectName("Sample_Rate");
    // The rate is kept as a number beside its text. As with the driver, a stored rate that is not
    // offered shows as the first entry.
    for (int rate : sample_rates) {
        sample_rate_->addItem(QString("%1 Hz").arg(rate), rate);
        if (rate == sound.sample_rate) sample_rate_->setCurrentIndex(sample_rate_->count() - 1);
    }
    form->addRow("Sample &rate", sample_rate_);

    gain_ = new QDoubleSpinBox(group);
    gain_->setObjectName("Gain");
    // The spin box clamps to this range, so a stored gain of 7.5 shows as 5.00 and is read back as
    // 5.0.
    gain_->setRange(0.0, 5.0);
    gain_->setSingleStep(0.1);
    gain_->setDecimals(2);
    gain_->setValue(sound.gain);
    form->addRow("&Gain", gain_);
    form->addRow(new QLabel("Used from the next Play and for WAV files.", group));
    return group;
}

TPreferences_Values TPreferences_Dialog::values() const {
    TPreferences_Values values;
    values.splash_music = splash_music_->text().toStdString();
    values.midi_out_port = output_port_->currentIndex();
    values.colors = color_edit_->text().toStdString();
    values.user_name = name_->text().toStdString();
    values.user_company = company_->text().toStdString();
    // Surrounding spaces are dropped, so a field holding only spaces counts as empty.
    values.sound.soundfont = soundfont_->text().trimmed().toStdString();
    // Read from the item data, not from the visible caption.
    values.sound.audio_driver = audio_driver_->currentData().toString().toStdString();
    values.sound.sample_rate = sample_rate_->currentData().toInt();
    values.sound.gain = gain_->value();
    return values;
}

void TPreferences_Dialog::accept() {
    // This runs inside a button's signal, and Qt does not support exceptions passing through its
    // event handling, so they have to end here.
    try {
        apply_preferences(settings_, player_, values());
    } catch (const std::exception& error) {
        // The dialog closes all the same; what was stored before the colour count stays.
        show_message(error.what());
    }
    QDialog::accept();
}
