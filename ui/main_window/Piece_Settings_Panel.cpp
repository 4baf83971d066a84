/*
 * Lays out the controls under the channel list and keeps them in step with the workspace. User
 * edits go to the workspace, while update(), update_position() and update_aspects() bring its
 * state back into the widgets. Sliders signal changes made by code as well as by the user, so
 * updating_ is set while values are written and their handlers stay silent; the combo boxes and
 * line edits use signals that only the user causes. The workspace must exist before the panel is
 * built and outlive it, because handlers keep a reference to it.
 */
#include "Piece_Settings_Panel.h"

#include "Aspect_Button.h"
#include "Main_Window.h"
#include "Palette_Pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// These tables are indexed by aspect number 0 to 3 and must keep the same order. Each caption must
// start with & and its shortcut letter, because update_aspects() takes the second character as
// that letter.
const std::array<const char*, 4> aspect_captions = {"&Notes", "&Duration", "&Speed", "&Time"};
const std::array<const char*, 4> aspect_button_names = {"MIDI_Notes_Button", "MIDI_Duration_Button",
                                                        "MIDI_Speed_Button", "MIDI_Time_Button"};
const std::array<const char*, 4> aspect_pictures = {"Notes", "Duration", "Speed", "Time"};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Refills the box only when its texts differ, then sets the selection, which clear() would have
// lost. An index outside the list becomes -1, no selection: with 3 items, 3 and -2 both do, as
// does 0 in an empty list.
void set_combo_items(QComboBox& combo, const std::vector<std::string>& items, int selection) {
    QStringList wanted;
    for (const auto& item : items)
        wanted << text(item);
    QStringList present;
    for (int i = 0; i < combo.count(); ++i)
        present << combo.itemText(i);
    if (present != wanted) {
        combo.clear();
        combo.addItems(wanted);
    }
    combo.setCurrentIndex(selection >= 0 && selection < combo.count() ? selection : -1);
}

// setText() moves the cursor to the end, so writing back an equal text would disturb someone
// typing in the middle of the field.
void set_text_if_changed(QLineEdit& edit, const std::string& value) {
    if (edit.text() != text(value)) edit.setText(text(value));
}

QLabel* buddy_label(const char* caption, QWidget* buddy, QWidget* owner) {
    auto* label = new QLabel(caption, owner);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TPiece_Settings_Panel::TPiece_Settings_Panel(TMain& window, QWidget* parent)
    : QWidget(parent), window_(window) {
    setObjectName("Panel_MIDI_Buttons");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    soundcards_ = new QComboBox(this);
    soundcards_->setObjectName("Soundcards");
    soundcards_->setToolTip("Select soundcard");
    // Sizing by a fixed count of characters keeps a long device name from widening the whole
    // panel.
    soundcards_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    soundcards_->setMinimumContentsLength(14);
    grid->addWidget(soundcards_, 0, 0, 1, 2);
    connect(soundcards_, &QComboBox::activated, this, [this](int index) {
        // When the workspace refuses the port, the box already shows the user's choice, so the
        // controls are written again to bring back the workspace's selection.
        if (!window_.workspace().port_selection_changed(index)) window_.controls_changed();
    });
    build_position(*grid);
    build_aspects(*grid);
    build_tempo(*grid);
    build_groups(*grid);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);
}

void TPiece_Settings_Panel::build_position(QGridLayout& grid) {
    auto* position = new QWidget(this);
    auto* position_row = new QHBoxLayout(position);
    position_row->setContentsMargins(0, 0, 0, 0);
    gauge_ = new QProgressBar(position);
    gauge_->setObjectName("Gauge");
    gauge_->setRange(0, 100);
    gauge_->setTextVisible(false);
    tracking_ = new QSlider(Qt::Horizontal, position);
    tracking_->setObjectName("Tracking");
    tracking_->setToolTip("Song position");
    tracking_->setValue(0);
    position_row->addWidget(gauge_);
    position_row->addWidget(tracking_);
    grid.addWidget(position, 0, 2);
    connect(tracking_, &QSlider::valueChanged, this, [this](int value) {
        // update_position() moves this slider too; without the test each such move would come back
        // to the workspace as a jump to a new position.
        if (!updating_) window_.workspace().song_position_changed(value);
    });
}

void TPiece_Settings_Panel::build_aspects(QGridLayout& grid) {
    auto* aspects = new QVBoxLayout;
    aspects->setSpacing(0);
    for (size_t a = 0; a < 4; ++a) {
        auto* button = new TAspect_Button(static_cast<int>(a), window_, this);
        button->setObjectName(aspect_button_names[a]);
        button->setText(aspect_captions[a]);
        // Kept so that update_aspects() can put the standard picture back when the aspect loses
        // its vector.
        aspect_images_[a] = QIcon(named_picture(aspect_pictures[a], 32, qApp->devicePixelRatio()));
        button->setIcon(aspect_images_[a]);
        aspect_buttons_[a] = button;
        aspects->addWidget(button);
    }
    aspects->addStretch(1);
    grid.addLayout(aspects, 1, 0);
}

void TPiece_Settings_Panel::build_tempo(QGridLayout& grid) {
    auto* tempo = new QVBoxLayout;
    tempo->setSpacing(0);
    auto* tempo_caption = new QLabel("Tempo", this);
    tempo_label_ = new QLabel("256", this);
    tempo_label_->setObjectName("Tempo_Edit");
    tempo_bar_ = new QSlider(Qt::Vertical, this);
    tempo_bar_->setObjectName("Tempo_Bar");
    tempo_bar_->setRange(32, 1024);
    tempo_bar_->setPageStep(32);
    tempo_bar_->setTickInterval(64);
    tempo_bar_->setTickPosition(QSlider::TicksBothSides);
    tempo_bar_->setValue(256);
    tempo_bar_->setToolTip("Change tempo");
    tempo->addWidget(tempo_caption, 0, Qt::AlignHCenter);
    tempo->addWidget(tempo_label_, 0, Qt::AlignHCenter);
    tempo->addWidget(tempo_bar_, 1, Qt::AlignHCenter);
    grid.addLayout(tempo, 1, 1);
    grid.setColumnMinimumWidth(1, tempo_caption->sizeHint().width() + 4);
    connect(tempo_bar_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) window_.workspace().tempo_changed(value);
    });
}

void TPiece_Settings_Panel::build_groups(QGridLayout& grid) {
    auto* groups = new QVBoxLayout;
    auto* measures = new QGroupBox("Measures", this);
    auto* measures_grid = new QGridLayout(measures);
    measures_grid->setContentsMargins(6, 2, 6, 4);
    beats_ = new QLineEdit("4", measures);
    beats_->setObjectName("Beats_Selector");
    beats_->setToolTip("Number of beats in the meter");
    denominator_ = new QComboBox(measures);
    denominator_->setObjectName("Denominator_Selector");
    denominator_->setToolTip("Beat duration");
    for (const char* entry : denominator_texts)
        denominator_->addItem(entry);
    denominator_->setCurrentIndex(2);
    amount_ = new QLineEdit("10", measures);
    amount_->setObjectName("Amount_Selector");
    for (QLineEdit* edit : {beats_, amount_})
        edit->setMaximumWidth(64);
    measures_grid->addWidget(buddy_label("&Beats", beats_, measures), 0, 0);
    measures_grid->addWidget(beats_, 0, 1);
    measures_grid->addWidget(buddy_label("Denom&inator", denominator_, measures), 0, 2);
    measures_grid->addWidget(denominator_, 0, 3);
    measures_grid->addWidget(buddy_label("&Amount", amount_, measures), 1, 0);
    measures_grid->addWidget(amount_, 1, 1);
    measures_grid->setColumnStretch(4, 1);
    groups->addWidget(measures);
    TWorkspace& ws = window_.workspace();
    // textEdited comes only from the user's editing, not from setText(), so these need no
    // updating_ test. Each keystroke is passed on as it stands, so the workspace also receives
    // empty and half-typed text.
    connect(beats_, &QLineEdit::textEdited, this,
            [&ws](const QString& value) { ws.set_beats_text(value.toStdString()); });
    connect(amount_, &QLineEdit::textEdited, this,
            [&ws](const QString& value) { ws.set_measures_text(value.toStdString()); });
    connect(denominator_, &QComboBox::activated, this, [&ws](int index) { ws.set_denominator(index); });

    auto* music = new QGroupBox("Music", this);
    auto* music_grid = new QGridLayout(music);
    music_grid->setContentsMargins(6, 2, 6, 4);
    tone_scales_ = new QComboBox(music);
    tone_scales_->setObjectName("Tone_Scales");
    tone_scales_->setToolTip("Choose a tone scale");
    tone_scales_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tone_scales_->setMinimumContentsLength(15);
    tone_scales_->installEventFilter(this);
    tonica_ = new QComboBox(music);
    tonica_->setObjectName("MIDI_Transpose");
    tonica_->setToolTip("Tonica of the tone scale");
    tonica_->setMaxVisibleItems(12);
    QLabel* scale_label = buddy_label("Tone s&cale", tone_scales_, music);
    scale_label->setToolTip("Pick the tone scale for the piece");
    music_grid->addWidget(scale_label, 0, 0);
    music_grid->addWidget(tone_scales_, 0, 1);
    music_grid->addWidget(buddy_label("T&onica", tonica_, music), 0, 2);
    music_grid->addWidget(tonica_, 0, 3);
    music_grid->setColumnStretch(1, 1);
    groups->addWidget(music);
    groups->addStretch(1);
    grid.addLayout(groups, 1, 2);
    connect(tone_scales_, &QComboBox::activated, this, [this, &ws](int index) {
        ws.tone_scale_changed(index);
        // The chosen scale brings its own tonica into the tonica list.
        ws.select_scale_by_name(tone_scales_->itemText(index).toStdString());
    });
    connect(tonica_, &QComboBox::activated, this, [&ws](int index) { ws.set_tonica(index); });
}

// The tempo handler runs inside setValue(), so holding updating_ over the writes is enough to
// silence it. The label shows the tempo passed in, while the slider takes c.tempo_position, so the
// two numbers need not be equal.
void TPiece_Settings_Panel::update(const TWorkspace_Controls& c, int tempo) {
    updating_ = true;
    set_text_if_changed(*beats_, c.beats_text);
    denominator_->setCurrentIndex(c.denominator_selection);
    set_text_if_changed(*amount_, c.measures_text);
    amount_->setToolTip(text(piece_length_hint(c)));
    tempo_bar_->setValue(c.tempo_position);
    tempo_label_->setText(QString::number(tempo));
    set_combo_items(*soundcards_, c.soundcards, c.soundcard_selection);
    soundcards_->setEnabled(c.soundcards_enabled);
    soundcards_->setToolTip(c.soundcards_hint.empty() ? "Select soundcard" : text(c.soundcards_hint));
    set_combo_items(*tone_scales_, c.tone_scales, c.tone_scale_selection);
    set_combo_items(*tonica_, c.tonicas, c.tonica_selection);
    updating_ = false;
}

void TPiece_Settings_Panel::update_position(const TTransport_State& t) {
    updating_ = true;
    tracking_->setVisible(t.position_visible);
    // The maximum is set before the value because the slider limits a value to its range: with an
    // old maximum of 100, position 150 of 200 would stop at 100 if it were set first. A negative
    // maximum is taken as 0.
    tracking_->setMaximum(std::max(0, t.position_max));
    tracking_->setValue(t.position);
    gauge_->setVisible(t.gauge_visible);
    // A range of 0 to 0 would turn the bar into a moving busy display, so a maximum of 0 or less
    // becomes 100.
    gauge_->setRange(0, t.gauge_max > 0 ? t.gauge_max : 100);
    // QProgressBar ignores a value beyond its range, so an overshoot is cut: 45 of 40 shows as 40
    // instead of leaving the old value.
    gauge_->setValue(std::min(t.gauge_position, gauge_->maximum()));
    updating_ = false;
}

// An aspect with a vector shows its shortcut letter in front of the vector's name: "Bass" on
// aspect 0 gives "(&N) Bass", so the N shortcut still works. Without a vector the button returns
// to its own caption and picture.
void TPiece_Settings_Panel::update_aspects(const TMIDI_Composition& composition) {
    const qreal ratio = devicePixelRatioF();
    for (size_t a = 0; a < 4; ++a) {
        TAspect_Button* button = aspect_buttons_[a];
        const std::string caption = aspect_captions[a];
        if (TVector* vector = composition.vector(static_cast<int>(a))) {
            // Menu and button captions treat "&" as a mnemonic; a vector's name is shown as it is.
            button->setText("(&" + text(caption.substr(1, 1)) + ") " +
                            text(vector->get_name()).replace("&", "&&"));
            button->setIcon(vector_icon(*vector, ratio));
        } else {
            button->setText(text(caption));
            button->setIcon(aspect_images_[a]);
        }
    }
}

// Asks for the tone scale window on a double-click and returns true, so the box itself does not
// handle that event; other events go on to the base class.
bool TPiece_Settings_Panel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tone_scales_ && event->type() == QEvent::MouseButtonDblClick) {
        window_.request(TWindow::tone_scales);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
