/*
 * Shows a TExport_Choice and turns the user's edits into calls on it. Typing and browsing both end
 * in set_path followed by show_choice, which sets the label, the switch and the button from that
 * state. Export asks before a typed name replaces a file, hands the path to export_piece and
 * closes the dialog only on success.
 */
#include "Export_Dialog.h"

#include "Piece_Export.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// start_path counts as typed, so exporting to it unchanged still asks when the file exists.
TExport_Dialog::TExport_Dialog(TWorkspace& workspace, const std::string& start_path, QWidget* parent)
    : QDialog(parent), workspace_(workspace), choice_(start_path) {
    setObjectName("Export_Dialog");
    setWindowTitle("Export");
    file_ = new QLineEdit(QString::fromStdString(start_path));
    file_->setObjectName("Export_File");
    file_->setMinimumWidth(file_->fontMetrics().averageCharWidth() * 48);
    auto* browse_button = new QPushButton("&Browse...");
    browse_button->setObjectName("Export_Browse");
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(file_, 1);
    file_row->addWidget(browse_button);
    format_ = new QLabel;
    format_->setObjectName("Export_Format");
    normalize_ = new QCheckBox("&Normalize loudness (-16 LUFS)");
    normalize_->setObjectName("Export_Normalize");
    normalize_->setChecked(true);
    normalize_->setToolTip("Bring the piece to the loudness of shared music, without a peak above -1 dBFS; "
                           "off keeps the synthesizer's own level");
    auto* form = new QFormLayout;
    auto* file_label = new QLabel("&File:");
    file_label->setBuddy(file_);
    form->addRow(file_label, file_row);
    form->addRow("Format:", format_);
    form->addRow("", normalize_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    // The button has the accept role, but the box's accepted signal is left unconnected: a click
    // goes to export_now, which alone decides whether the dialog closes.
    export_ = buttons->addButton("&Export", QDialogButtonBox::AcceptRole);
    export_->setObjectName("Export_Button");
    export_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);

    connect(browse_button, &QPushButton::clicked, this, [this] { browse(); });
    // textEdited reports the user's typing and not setText; with textChanged, browse() filling the
    // field would come back here and undo its confirmation.
    connect(file_, &QLineEdit::textEdited, this, [this](const QString& text) {
        choice_.set_path(text.toStdString());
        show_choice();
    });
    connect(export_, &QPushButton::clicked, this, [this] { export_now(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    show_choice();
}

void TExport_Dialog::browse() {
    // Splits "/out/Waltz.flac" into the folder "/out" and the name "Waltz.flac" for the file
    // dialog; a bare name gives the folder ".".
    const QFileInfo current(QString::fromStdString(choice_.path()));
    auto chosen = user_interface().choose_file_to_save("Export", export_filter, current.path().toStdString(),
                                                       current.fileName().toStdString());
    // Cancelling the file dialog leaves the path, and whether it was confirmed, as they were.
    if (!chosen) return;
    choice_.set_path(*chosen, true);
    file_->setText(QString::fromStdString(*chosen));
    show_choice();
}

void TExport_Dialog::show_choice() {
    format_->setText(QString::fromStdString(choice_.format_text()));
    // A disabled switch keeps its tick, so going from .wav to .mid and back restores what the user
    // had chosen.
    normalize_->setEnabled(choice_.normalize_enabled());
    export_->setEnabled(choice_.can_export());
}

void TExport_Dialog::export_now() {
    if (!choice_.can_export()) return;
    const std::string& path = choice_.path();
    // The disk is looked at now and not while typing, since the file may have appeared meanwhile.
    // No is the default answer, and anything but yes returns to the open dialog.
    if (choice_.must_ask_to_replace(QFileInfo::exists(QString::fromStdString(path))) &&
        ask_question(replace_question(path), TButtons::yes_no, TAnswer::no) != TAnswer::yes)
        return;
    if (!export_piece(workspace_, path, normalize_->isChecked(), this)) return;
    // Set before accept(), so that whoever reacts to the dialog's closing can already read the
    // path.
    exported_ = path;
    accept();
}
