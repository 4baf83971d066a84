/*
 * Builds the dialog for a complex map and carries text and choices between its controls and an
 * editor state. Fields and labels sit in arrays indexed by parameter number, the same index as the
 * state's texts and visibility flags, so one loop can fill or read all the fields.
 * edit_complex_map() supplies the state, the dialog works on a copy, and the copy goes back
 * together with the dialog's result. The preview reads the controls first, so it works from what
 * is on screen.
 */
#include "Complex_Map_Editor.h"

#include "Editor_Fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The position in the list is what the state stores as method_choice, so reordering the names
// changes what a stored choice shows.
const char* const method_names[] = {"Level set method", "Continuous potential method",
                                    "Distance estimator method"};
// Positions count here too: the index goes to apply_initialization_rule() and into the state.
const char* const initialization_names[] = {"Mandelbrot", "Julia", "Random"};

struct TEdit_Name {
    int parameter;
    const char* object_name;
};
// The order gives the place in the grid: three fields for the X row, then three for the Y row,
// each as minimum, maximum, steps.
const TEdit_Name area_edits[] = {{parameter_x_min, "X_Min_Edit"},   {parameter_x_max, "X_Max_Edit"},
                                 {parameter_x_size, "X_Size_Edit"}, {parameter_y_min, "Y_Min_Edit"},
                                 {parameter_y_max, "Y_Max_Edit"},   {parameter_y_size, "Y_Size_Edit"}};

// Taking the array by reference with its length makes a list of any other size fail to compile.
QComboBox* new_choice_box(QWidget* parent, const char* object_name, const char* const (&entries)[3]) {
    auto* box = new QComboBox(parent);
    box->setObjectName(object_name);
    for (const char* entry : entries)
        box->addItem(entry);
    return box;
}

} // namespace

TVector_Complex_Map_Editor::TVector_Complex_Map_Editor(TVector_Complex_Map& vector,
                                                       const TComplex_Editor_State& state, QWidget* parent)
    : TVector_Editor_Frame(vector, QString::fromStdString(vector.get_name() + " editor"),
                           {"OK", true, true, QSize(193, 193)}, parent),
      vector_(vector), state_(state) {
    auto* grid = new QGridLayout(fields());
    grid->setContentsMargins(0, 0, 0, 0);
    const char* const columns[] = {"Minimum", "Maximum", "Steps"};
    for (int c = 0; c < 3; ++c)
        grid->addWidget(new QLabel(columns[c], fields()), 0, c + 1);
    grid->addWidget(new QLabel("X", fields()), 1, 0);
    grid->addWidget(new QLabel("Y", fields()), 2, 0);
    for (int k = 0; k < 6; ++k) {
        const TEdit_Name& entry = area_edits[k];
        edits_[entry.parameter] = new_number_edit(fields(), entry.object_name);
        // Row 0 and column 0 hold the captions. For k = 4, Y_Max_Edit, the row is 1 + 4 / 3 = 2
        // and the column 1 + 4 % 3 = 2, under "Maximum".
        grid->addWidget(edits_[entry.parameter], 1 + k / 3, 1 + k % 3);
    }

    edits_[parameter_iterations] = new_number_edit(fields(), "Iter_Edit");
    labels_[parameter_iterations] =
        new_label(fields(), "Iter_Label", "Maximum &iterations", edits_[parameter_iterations]);
    grid->addWidget(labels_[parameter_iterations], 3, 0, 1, 2);
    grid->addWidget(edits_[parameter_iterations], 3, 2);

    method_box_ = new_choice_box(fields(), "Method_Box", method_names);
    labels_[parameter_method] = new_label(fields(), "Method_Label", "Estimation &Method", method_box_);
    grid->addWidget(labels_[parameter_method], 4, 0, 1, 2);
    grid->addWidget(method_box_, 4, 2, 1, 2);
    init_box_ = new_choice_box(fields(), "Init_Box", initialization_names);
    // The mnemonic is the o because the M already belongs to "Estimation &Method"; these labels
    // each need a letter of their own.
    labels_[parameter_initialization] =
        new_label(fields(), "Init_Label", "Initialization meth&od", init_box_);
    grid->addWidget(labels_[parameter_initialization], 5, 0, 1, 2);
    grid->addWidget(init_box_, 5, 2, 1, 2);

    const char* const constant_names[] = {"a", "b", "c"};
    for (int k = 0; k < 3; ++k) {
        // Relies on the parameters a, b and c having consecutive numbers. For k = 1 this makes
        // "B_Edit" and "B_Label" with the caption "&b" in row 7.
        const int p = parameter_a + k;
        const QString upper = QString(constant_names[k]).toUpper();
        edits_[p] = new_number_edit(fields(), upper + "_Edit");
        labels_[p] = new_label(fields(), upper + "_Label", QString("&") + constant_names[k], edits_[p]);
        grid->addWidget(labels_[p], 6 + k, 0, 1, 2);
        grid->addWidget(edits_[p], 6 + k, 2);
    }
    // The empty row 9 takes the spare height, so the fields stay together at the top.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    // Parameters shown as choice boxes have no line edit, so their slots stay null and are
    // skipped.
    for (size_t k = 0; k < edits_.size(); ++k)
        if (edits_[k]) edits_[k]->setText(QString::fromStdString(state_.texts[k]));
    method_box_->setCurrentIndex(state_.method_choice);
    init_box_->setCurrentIndex(state_.initialization_choice);
    show_visibility();
    // Connected only after the boxes are filled, so that showing the stored choice does not apply
    // the rule to the state. From then on a new choice updates the state first and the visible
    // fields after it.
    connect(init_box_, &QComboBox::currentIndexChanged, this, [this](int index) {
        apply_initialization_rule(state_, index);
        show_visibility();
    });
    // The larger value counts in each direction: a minimum of 640 by 200 gives 640 by 250.
    resize(minimumSizeHint().expandedTo(QSize(589, 250)));
}

// Each label is shown or hidden with its control. The two choice boxes need both their parameter's
// flag and their own box flag.
void TVector_Complex_Map_Editor::show_visibility() {
    for (int p = parameter_a; p <= parameter_c; ++p) {
        labels_[p]->setVisible(state_.field_visible[p]);
        edits_[p]->setVisible(state_.field_visible[p]);
    }
    const bool method_shown = state_.field_visible[parameter_method] && state_.method_box_shown;
    const bool init_shown = state_.field_visible[parameter_initialization] && state_.initialization_box_shown;
    method_box_->setVisible(method_shown);
    labels_[parameter_method]->setVisible(method_shown);
    init_box_->setVisible(init_shown);
    labels_[parameter_initialization]->setVisible(init_shown);
}

// Hidden fields are read as well, so a text typed before a field was hidden stays in the state.
void TVector_Complex_Map_Editor::read_controls() {
    for (size_t k = 0; k < edits_.size(); ++k)
        if (edits_[k]) state_.texts[k] = edits_[k]->text().toStdString();
    state_.method_choice = method_box_->currentIndex();
    state_.initialization_choice = init_box_->currentIndex();
}

void TVector_Complex_Map_Editor::draw_preview(TCanvas& canvas) {
    read_controls();
    preview_complex_map(vector_, state_, canvas);
}

// The controls are read once more after run(), since the user may have typed after the last
// preview. The state is copied out whatever the result, before the dialog is destroyed; what the
// result means for the vector is left to edit_complex_map().
int edit_complex_map_vector(TVector_Complex_Map& vector) {
    return edit_complex_map(vector, [&](TComplex_Editor_State& state) {
        TVector_Complex_Map_Editor dialog(vector, state, editor_parent());
        const int result = dialog.run();
        dialog.read_controls();
        state = dialog.state();
        return result;
    });
}
