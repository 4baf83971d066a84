/*
 * Shows one text field per parameter of an iterated map and hands the edited texts to the preview
 * or back to the vector. The constructor takes a snapshot of texts and visibility into opened_,
 * and fields_now lays the current texts over it. The frame calls draw_preview while the dialog is
 * open; edit_dynamic_system acts only after it has closed.
 */
#include "Dynamic_System_Editor.h"

#include "Editor_Fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TVector_Dynamic_System_Editor::TVector_Dynamic_System_Editor(TVector_Dynamic_System& vector, QWidget* parent)
    : TVector_Editor_Frame(vector, "3D Vector Editor", {"&Ok", true, true, QSize(177, 225)}, parent),
      vector_(vector), opened_(open_dynamic_editor(vector)) {
    setWindowTitle(QString::fromStdString(vector.get_name() + " editor"));
    auto* grid = new QGridLayout(fields());
    grid->setContentsMargins(0, 0, 0, 0);
    for (int p = 0; p < TVector_Dynamic_System::parameter_count; ++p) {
        const QString name = TVector_Dynamic_System::parameter_names[p];
        edits_[p] = new_number_edit(fields(), name + "_Edit");
        edits_[p]->setText(QString::fromStdString(opened_.texts[p]));
        QLabel* label = new_label(fields(), name + "_Label", "&" + name, edits_[p]);
        grid->addWidget(label, p, 0);
        grid->addWidget(edits_[p], p, 1);
        // A hidden parameter still gets an edit with its text, so fields_now can read all of them
        // without testing which are shown.
        label->setVisible(opened_.shown[p]);
        edits_[p]->setVisible(opened_.shown[p]);
    }
    grid->setRowStretch(TVector_Dynamic_System::parameter_count, 1);
    resize(minimumSizeHint().expandedTo(QSize(384, 280)));
}

TDynamic_Editor_Fields TVector_Dynamic_System_Editor::fields_now() const {
    // Starting from the snapshot carries the shown flags along.
    TDynamic_Editor_Fields now = opened_;
    for (int p = 0; p < TVector_Dynamic_System::parameter_count; ++p)
        now.texts[p] = edits_[p]->text().toStdString();
    return now;
}

void TVector_Dynamic_System_Editor::draw_preview(TCanvas& canvas) {
    preview_dynamic_system(vector_, fields_now(), canvas);
}

int edit_dynamic_system(TVector_Dynamic_System& vector) {
    TVector_Dynamic_System_Editor dialog(vector, editor_parent());
    const int result = dialog.run();
    // Cancel matches neither branch, so nothing is applied or reset here.
    if (result == edit_ok)
        apply_dynamic_editor(vector, dialog.fields_now());
    else if (result == edit_reset)
        reset_dynamic_system(vector);
    return result;
}
