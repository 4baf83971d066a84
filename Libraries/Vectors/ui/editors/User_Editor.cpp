/*
 * Lets the user enter the formulas, starting values and constants of a user-formula vector. The
 * constructor fills the controls from open_user_editor, and fields_now gathers them again as raw
 * text. That gathering serves twice: may_close has it checked when OK is clicked, and
 * edit_user_vector applies it once the dialog has closed with OK. The vector is not written while
 * the dialog is open.
 */
#include "User_Editor.h"

#include "Editor_Fields.h"
#include "User_Interface.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const char* const dimension_names[3] = {"X", "Y", "Z"};
const char* const constant_names[5] = {"a", "b", "c", "d", "e"};

} // namespace

TUser_Editor::TUser_Editor(TUser_Vector& vector, QWidget* parent)
    : TVector_Editor_Frame(vector, "User Editor", {"OK", false, false, {}}, parent) {
    // Needed only to fill the controls; from then on the controls themselves hold the values.
    const TUser_Editor_Fields opened = open_user_editor(vector);

    size_ = new QLineEdit(QString::fromStdString(opened.size), fields());
    size_->setObjectName("Size_Edit");
    // A maximum here, unlike the minimum of the number fields, keeps the size field short in a row
    // that has room to spare.
    size_->setMaximumWidth(size_->fontMetrics().horizontalAdvance("00000000000") + 12);
    plot_lines_ = new QCheckBox("&Plot lines", fields());
    plot_lines_->setObjectName("Plot_Lines");
    plot_lines_->setChecked(opened.plot_lines);
    auto* size_row = new QHBoxLayout;
    size_row->addWidget(new_label(fields(), "Size_Label", "Iterate T from 1 &to", size_));
    size_row->addWidget(size_);
    size_row->addSpacing(16);
    size_row->addWidget(plot_lines_);
    size_row->addStretch(1);

    auto* formulas = new QGridLayout;
    // The headings take row 0 and leave column 0 to the labels, so dimension d lands in row d + 1:
    // Y, with d = 1, is in row 2.
    formulas->addWidget(new QLabel("Formula", fields()), 0, 1);
    formulas->addWidget(new QLabel("Initial value", fields()), 0, 2);
    for (int d = 0; d < 3; ++d) {
        const QString name = dimension_names[d];
        formulas_[d] = new QLineEdit(QString::fromStdString(opened.formulas[d]), fields());
        formulas_[d]->setObjectName(name + "_Formula_Edit");
        initial_[d] = new_number_edit(fields(), name + "_Initial_Edit");
        initial_[d]->setText(QString::fromStdString(opened.initial[d]));
        formulas->addWidget(new_label(fields(), name + "_Label", "&" + name, formulas_[d]), d + 1, 0);
        formulas->addWidget(formulas_[d], d + 1, 1);
        formulas->addWidget(initial_[d], d + 1, 2);
    }
    // Extra width goes to the formulas, while labels and initial values keep theirs.
    formulas->setColumnStretch(1, 1);

    auto* parameters = new QGroupBox("Parameters", fields());
    parameters->setObjectName("Parameters");
    auto* constants = new QGridLayout(parameters);
    for (int k = 0; k < 5; ++k) {
        const QString name = constant_names[k];
        // The constants are children of the group box, not of fields(), because the layout that
        // places them belongs to the box.
        constants_[k] = new_number_edit(parameters, name + "_Edit");
        constants_[k]->setText(QString::fromStdString(opened.constants[k]));
        constants->addWidget(new_label(parameters, name + "_Label", "&" + name, constants_[k]), k, 0);
        constants->addWidget(constants_[k], k, 1);
    }

    auto* left = new QVBoxLayout;
    left->addLayout(size_row);
    left->addLayout(formulas);
    left->addStretch(1);
    auto* whole = new QHBoxLayout(fields());
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addLayout(left, 1);
    whole->addWidget(parameters);
    resize(minimumSizeHint().expandedTo(QSize(652, 170)));
}

// Converts and checks nothing, so a half-typed number comes through as it stands.
TUser_Editor_Fields TUser_Editor::fields_now() const {
    TUser_Editor_Fields now;
    now.size = size_->text().toStdString();
    now.plot_lines = plot_lines_->isChecked();
    for (int d = 0; d < 3; ++d) {
        now.formulas[d] = formulas_[d]->text().toStdString();
        now.initial[d] = initial_[d]->text().toStdString();
    }
    for (int k = 0; k < 5; ++k)
        now.constants[k] = constants_[k]->text().toStdString();
    return now;
}

// The frame asks this for OK only, so Cancel can leave the dialog with unusable entries.
bool TUser_Editor::may_close() {
    if (auto problem = check_user_editor(fields_now())) {
        show_message(*problem);
        return false;
    }
    return true;
}

int edit_user_vector(TUser_Vector& vector) {
    TUser_Editor dialog(vector, editor_parent());
    const int result = dialog.run();
    // The dialog is closed but still exists here, so its controls can be read; their texts are
    // those may_close has just accepted.
    if (result == edit_ok) apply_user_editor(vector, dialog.fields_now());
    return result;
}
