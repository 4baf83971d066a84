/*
 * Edits the parameters of a one-dimensional vector in up to six labelled fields. open_1d_editor
 * decides how many are used and what they say; texts returns their contents in the same order for
 * the preview and for applying. The vector's final treatment is left to finish_1d_edit.
 */
#include "Vector_1D_Editor.h"

#include "Editor_Fields.h"
#include "Vector_1D.h"
#include "Vector_1D_Editing.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TVector_1D_Editor::TVector_1D_Editor(T1D_Vector& vector, QWidget* parent)
    : TVector_Editor_Frame(vector, QString::fromStdString(vector.get_name() + " editor"),
                           {"OK", true, true, QSize(241, 169)}, parent),
      vector_(vector) {
    const std::vector<T1D_Editor_Field> shown = open_1d_editor(vector);
    // The count must not exceed six, the number of rows built below, because texts reads that many
    // edits.
    shown_ = static_cast<int>(shown.size());
    auto* grid = new QGridLayout(fields());
    grid->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < 6; ++k) {
        edits_[k] = new_number_edit(fields(), QString("Parameter_Edit_%1").arg(k));
        labels_[k] = new_label(fields(), QString("Parameter_Label_%1").arg(k), "", edits_[k]);
        grid->addWidget(labels_[k], k, 0);
        grid->addWidget(edits_[k], k, 1);
        // With two parameters, rows 0 and 1 are filled and rows 2 to 5 are hidden, and texts
        // returns two strings.
        if (k < shown_) {
            labels_[k]->setText(QString::fromStdString(shown[k].label));
            edits_[k]->setText(QString::fromStdString(shown[k].text));
        } else {
            labels_[k]->hide();
            edits_[k]->hide();
        }
    }
    grid->setRowStretch(6, 1);
    resize(minimumSizeHint().expandedTo(QSize(420, 230)));
}

std::vector<std::string> TVector_1D_Editor::texts() const {
    std::vector<std::string> texts;
    for (int k = 0; k < shown_; ++k)
        texts.push_back(edits_[k]->text().toStdString());
    return texts;
}

void TVector_1D_Editor::draw_preview(TCanvas& canvas) {
    preview_1d_vector(vector_, texts(), canvas);
}

int edit_1d_vector(T1D_Vector& vector) {
    TVector_1D_Editor dialog(vector, editor_parent());
    const int result = dialog.run();
    if (result == edit_ok)
        apply_1d_editor_fields(vector, dialog.texts());
    else if (result == edit_reset)
        reset_1d_vector(vector);
    // Runs after Cancel as well, and its return value is what the caller gets.
    return finish_1d_edit(vector, result);
}
