/*
 * Edits tone scales and plays the current one as a test. The state is in editing_: the widgets
 * pass user changes to it, and show_names() and show_scale() copy it back with showing_ raised, so
 * that filling a widget is not taken for input. A test runs on a timer: toggle_test() opens a
 * port, tick() sends a note per timeout, and stop_test() silences and releases the port. Finishing
 * or destroying the dialog also stops the test.
 */
#include "Musical_Scale_Edit.h"

#include "MIDI_Port.h"
#include "Note_Names.h"
#include "User_Interface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Black on the coloured boxes, so that they read under a dark palette too.
const char* const tonica_style = "QCheckBox { background-color: red; color: black; }";
const char* const dominant_style = "QCheckBox { background-color: yellow; color: black; }";

QPushButton* add_button(QDialogButtonBox* box, const char* name, const char* caption) {
    QPushButton* button = box->addButton(caption, QDialogButtonBox::ActionRole);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TMusical_Scale_Edit::TMusical_Scale_Edit(TScale_Container& scales, int row, TMIDI_Output_Service& service,
                                         int port, QWidget* parent)
    : QDialog(parent), editing_(scales), service_(service), port_number_(port) {
    setObjectName("Musical_Scale_Edit");
    setWindowTitle("Tone scale editor");
    auto* layout = new QHBoxLayout(this);

    scale_display_ = new QListWidget(this);
    scale_display_->setObjectName("Scale_Display");
    // The signal comes from code as well as from clicks; unguarded, refilling the list would
    // select rows in editing_ halfway through.
    connect(scale_display_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!showing_) row_clicked(r);
    });
    layout->addWidget(scale_display_, 1);
    scale_display_->setMinimumWidth(scale_display_->fontMetrics().averageCharWidth() * 22);

    auto* right = new QVBoxLayout;
    auto* notes = new QGroupBox("Scale notes", this);
    auto* grid = new QGridLayout(notes);
    // Six boxes to a row: p = 7 goes to row 1, column 1, and is named CheckBox8.
    for (int p = 0; p < 12; ++p) {
        auto* box = new QCheckBox(scale_box_captions[static_cast<size_t>(p)], notes);
        box->setObjectName(QString("CheckBox%1").arg(p + 1));
        connect(box, &QCheckBox::toggled, this, [this, p](bool on) {
            if (!showing_) editing_.set_box(p, on);
        });
        grid->addWidget(box, p / 6, p % 6);
        boxes_[static_cast<size_t>(p)] = box;
    }
    right->addWidget(notes);

    auto* form = new QFormLayout;
    tonica_ = new QComboBox(this);
    tonica_->setObjectName("Tonica_Display");
    dominant_ = new QComboBox(this);
    dominant_->setObjectName("Dominant_Display");
    // Item index and pitch 0 to 11 agree, so the chosen index goes to editing_ unconverted.
    for (int p = 0; p < 12; ++p) {
        tonica_->addItem(QString::fromStdString(MIDI_to_note(p)));
        dominant_->addItem(QString::fromStdString(MIDI_to_note(p)));
    }
    form->addRow("T&onica", tonica_);
    form->addRow("Do&minant", dominant_);
    // activated does not fire on setCurrentIndex(), so this needs no showing_ guard.
    connect(tonica_, &QComboBox::activated, this, [this](int p) {
        editing_.set_tonica(p);
        paint_boxes();
    });
    connect(dominant_, &QComboBox::activated, this, [this](int p) {
        editing_.set_dominant(p);
        paint_boxes();
    });
    right->addLayout(form);

    auto* commands = new QDialogButtonBox(Qt::Vertical, this);
    connect(add_button(commands, "Button_Create", "&Create new scale..."), &QPushButton::clicked, this,
            [this] {
                // Everything is read again from editing_, which keeps the display right even if
                // the command changed nothing.
                editing_.create_scale();
                show_names();
            });
    connect(add_button(commands, "Button_Rename", "&Rename..."), &QPushButton::clicked, this, [this] {
        editing_.rename_scale();
        show_names();
    });
    connect(add_button(commands, "Button_Delete", "&Delete"), &QPushButton::clicked, this, [this] {
        editing_.delete_scale();
        show_names();
    });
    test_ = add_button(commands, "Button_Test", "&Test");
    connect(test_, &QPushButton::clicked, this, &TMusical_Scale_Edit::toggle_test);
    right->addWidget(commands);
    right->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("Button_OK");
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setObjectName("Button_Cancel");
    cancel->setToolTip("Cancel changes (however, saves have already been saved)");
    // The scales are accepted before the dialog closes; the second accept() is the dialog's own.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        editing_.accept();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    right->addWidget(buttons);
    layout->addLayout(right);

    timer_ = new QTimer(this);
    timer_->setInterval(TMusical_Scale_Editing::test_interval_ms);
    connect(timer_, &QTimer::timeout, this, &TMusical_Scale_Edit::tick);

    // If open() returns false, the list stays empty and no scale is shown.
    if (editing_.open(row)) show_names();
}

// The timer is a child widget's object and is deleted only after this body, so stop_test() can
// still use it.
TMusical_Scale_Edit::~TMusical_Scale_Edit() {
    stop_test();
}

QPushButton& TMusical_Scale_Edit::button(const char* name) {
    return *findChild<QPushButton*>(name);
}

// showing_ is a plain flag, not a counter. It is lowered before show_scale(), which raises and
// lowers it itself.
void TMusical_Scale_Edit::show_names() {
    showing_ = true;
    scale_display_->clear();
    for (const std::string& name : editing_.names())
        scale_display_->addItem(QString::fromStdString(name));
    scale_display_->setCurrentRow(editing_.row());
    showing_ = false;
    show_scale();
}

// setChecked() emits toggled; without the flag, each box would be written back to editing_ while
// the scale is still being read.
void TMusical_Scale_Edit::show_scale() {
    showing_ = true;
    tonica_->setCurrentIndex(editing_.tonica());
    dominant_->setCurrentIndex(editing_.dominant());
    for (int p = 0; p < 12; ++p)
        boxes_[static_cast<size_t>(p)]->setChecked(editing_.boxes()[static_cast<size_t>(p)]);
    showing_ = false;
    paint_boxes();
}

// The tonica is painted last, so when both fall on one note, its box ends up red. Clearing all
// boxes first removes the colours of the previous choice.
void TMusical_Scale_Edit::paint_boxes() {
    for (QCheckBox* box : boxes_)
        box->setStyleSheet(QString());
    boxes_[static_cast<size_t>(editing_.dominant())]->setStyleSheet(dominant_style);
    boxes_[static_cast<size_t>(editing_.tonica())]->setStyleSheet(tonica_style);
}

// The list follows the row that editing_ reports after select(), not the clicked one.
void TMusical_Scale_Edit::row_clicked(int row) {
    editing_.select(row);
    showing_ = true;
    scale_display_->setCurrentRow(editing_.row());
    showing_ = false;
    show_scale();
}

bool TMusical_Scale_Edit::testing() const {
    return timer_->isActive();
}

void TMusical_Scale_Edit::toggle_test() {
    if (testing()) {
        stop_test();
        return;
    }
    // Only the sign matters here: a negative result means no test, and no port is created.
    const int first = editing_.start_test();
    if (first < 0) return;
    // The caption and the timer change only once the port is open. On failure the port is
    // released, so the dialog stays as if no test had begun.
    try {
        port_ = service_.create_port(port_number_);
        port_->open();
    } catch (const std::exception& error) {
        port_.reset();
        show_message(error.what());
        return;
    }
    test_->setText("S&top test");
    timer_->start();
}

// May run without a test and more than once, as done() and the destructor both call it; the second
// time there is no port. The timer stops first, so no note follows the silencing.
void TMusical_Scale_Edit::stop_test() {
    timer_->stop();
    if (port_ && port_->is_open()) {
        // Controller 123 is All Notes Off, sent on the first MIDI channel, where tick() plays.
        // Errors are caught here because the destructor relies on this method.
        try {
            // The test sends no note-offs; what still sounds stops with the test.
            port_->send_short(0xB0, 123, 0);
            port_->close();
        } catch (const std::exception&) {
            // A port that went away has nothing left to silence.
        }
    }
    port_.reset();
    test_->setText("&Test");
}

// Sends a note-on (0x90) for the next note that editing_ supplies.
void TMusical_Scale_Edit::tick() {
    if (!port_) return;
    try {
        port_->send_short(0x90, static_cast<std::uint8_t>(editing_.test_tick()),
                          TMusical_Scale_Editing::test_velocity);
    } catch (const std::exception& error) {
        // The test stops before the message appears; with the timer still running, further
        // timeouts could fail and report again while it is open.
        stop_test();
        show_message(error.what());
    }
}

// Accepting and rejecting both pass through done(), so either ends the test before the dialog
// closes.
void TMusical_Scale_Edit::done(int result) {
    stop_test();
    QDialog::done(result);
}
