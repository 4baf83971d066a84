/*
 * Collects the settings of a number run and its noise, and computes the vector when OK is pressed.
 * A table pairs each integer field's label with its member in the settings structure; it drives
 * the creation of the fields, their reading and their lookup by label, so those three stay in
 * step. The noise choice decides how the two bounds are labelled and whether they can be used. The
 * computed vector waits in the dialog until the caller takes it.
 */
#include "Numgen.h"

#include "Data_Vector.h"
#include "Exceptions.h"
#include "User_Interface.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>
#include <iterator>

namespace {

// The integer fields of a run, in the dialog's order; the two noise fields follow them.
struct TRun_Field {
    const char* label;
    // A pointer to a member, so one loop can read or write a different string of the structure for
    // each row.
    std::string TNumber_Generator_Fields::*value;
};

// The row numbers also index runs_, which has five places; a further row needs a larger array
// there.
const TRun_Field run_fields[] = {
    {"&Begin", &TNumber_Generator_Fields::begin},
    {"&End", &TNumber_Generator_Fields::end},
    {"S&kip", &TNumber_Generator_Fields::skip},
    {"In&crement", &TNumber_Generator_Fields::increment},
    {"&Iterations", &TNumber_Generator_Fields::iterations},
};

} // namespace

TNumgen::TNumgen(QWidget* parent) : QDialog(parent) {
    setObjectName("Number_Generator");
    setWindowTitle("Number generator");
    const TNumber_Generator_Fields defaults;
    auto* runs = new QFormLayout;
    for (size_t i = 0; i < std::size(run_fields); ++i) {
        runs_[i] = new QLineEdit(QString::fromStdString(defaults.*run_fields[i].value));
        runs->addRow(run_fields[i].label, runs_[i]);
    }
    low_ = new QLineEdit(QString::fromStdString(defaults.low));
    high_ = new QLineEdit(QString::fromStdString(defaults.high));

    auto* noise = new QGroupBox("Noise");
    auto* noise_layout = new QVBoxLayout(noise);
    const char* const captions[] = {"Do&n't add noise", "Add &white noise", "Add &brown noise"};
    // The index is the numeric value of TNoise_Mode, so the captions must follow the order of that
    // enumeration.
    for (int mode = 0; mode < 3; ++mode) {
        noise_buttons_[mode] = new QRadioButton(captions[mode]);
        noise_layout->addWidget(noise_buttons_[mode]);
        connect(noise_buttons_[mode], &QRadioButton::toggled, this, [this] { noise_chosen(); });
    }
    auto* bounds = new QFormLayout;
    low_label_ = new QLabel;
    high_label_ = new QLabel;
    low_label_->setBuddy(low_);
    high_label_->setBuddy(high_);
    bounds->addRow(low_label_, low_);
    bounds->addRow(high_label_, high_);
    noise_layout->addLayout(bounds);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNumgen::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(runs);
    layout->addWidget(noise);
    layout->addWidget(buttons);
    // This can already run noise_chosen through the signal, so the bound fields and their labels
    // must exist by now. The size is fixed afterwards, when the labels have their text.
    noise_button(defaults.noise)->setChecked(true);
    noise_chosen();
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// Switching the noise toggles two buttons, so this can run twice for one click; it reads the state
// afresh and sets the same values again. The bounds keep their text while disabled.
void TNumgen::noise_chosen() {
    const TNoise_Fields labels = noise_fields(fields().noise);
    low_label_->setText(labels.low_label);
    high_label_->setText(labels.high_label);
    for (QWidget* widget : std::initializer_list<QWidget*>{low_, high_, low_label_, high_label_})
        widget->setEnabled(labels.enabled);
}

// Copies the text without checking it; conversion is left to generate_numbers. If no button is
// checked, the noise keeps the default of the structure.
TNumber_Generator_Fields TNumgen::fields() const {
    TNumber_Generator_Fields typed;
    for (size_t i = 0; i < std::size(run_fields); ++i)
        typed.*run_fields[i].value = runs_[i]->text().toStdString();
    typed.low = low_->text().toStdString();
    typed.high = high_->text().toStdString();
    for (int mode = 0; mode < 3; ++mode)
        if (noise_buttons_[mode]->isChecked()) typed.noise = static_cast<TNoise_Mode>(mode);
    return typed;
}

std::unique_ptr<TData_Vector> TNumgen::vector() const {
    return generate_numbers(fields());
}

// The label must match exactly, with its ampersand: "S&kip" finds the third field, while "Skip"
// gives nullptr.
QLineEdit* TNumgen::field(const char* label) const {
    for (size_t i = 0; i < std::size(run_fields); ++i)
        if (std::strcmp(run_fields[i].label, label) == 0) return runs_[i];
    return nullptr;
}

void TNumgen::accept() {
    try {
        // No exception counts as success, so the dialog also closes when the result is nullptr.
        result_ = vector();
    } catch (const std::exception& error) {
        // The fields stay as typed, so that the wrong one can be put right.
        show_message(error_class_name(error) + ": " + error_text(error));
        return;
    }
    QDialog::accept();
}
