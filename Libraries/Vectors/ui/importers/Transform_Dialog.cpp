/*
 * Applies a chosen transform to a vector of the container and adds the result there, as often as
 * wanted while the dialog stays open. Choosing a vector sets the dimension buttons and proposes a
 * name; choosing a function only proposes a name. Both lists work by position: a function's row is
 * the transform's number and a vector's row is its index in the container, so the vector list is
 * refilled after each successful Apply. The dialog keeps a reference to the container, which must
 * outlive it.
 */
#include "Transform_Dialog.h"

#include "Qt_Canvas.h"
#include "Transforms.h"
#include "Vector.h"
#include "Vector_Container.h"
#include "Vector_Info.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Puts the caption in row 0 and the list in row 1 of the given column, and makes the caption's
// shortcut lead to the list.
QListWidget* labelled_list(const char* label, QGridLayout* grid, int column) {
    auto* list = new QListWidget;
    auto* caption = new QLabel(label);
    caption->setBuddy(list);
    grid->addWidget(caption, 0, column);
    grid->addWidget(list, 1, column);
    return list;
}

} // namespace

TTransform_Dialog::TTransform_Dialog(TVector_Container& vectors, TVector* selected, QWidget* parent)
    : QDialog(parent), container_(vectors) {
    setObjectName("Transform_Dialog");
    setWindowTitle("Transform vector");
    auto* grid = new QGridLayout;
    functions_ = labelled_list("&Functions", grid, 0);
    for (const char* function : transform_names)
        functions_->addItem(function);
    vectors_ = labelled_list("&Vectors", grid, 1);
    const int edge = vector_info().icon_size;
    vectors_->setIconSize(QSize(edge, edge));

    name_ = new QLineEdit;
    auto* name_label = new QLabel("&Name");
    name_label->setBuddy(name_);

    auto* dimension_box = new QGroupBox("Dimension");
    auto* dimension_row = new QHBoxLayout(dimension_box);
    dimensions_ = new QButtonGroup(this);
    const char* const captions[] = {"&X", "&Y", "&Z"};
    // The dimension is the array index, the caption index and the button's id at once, so
    // checkedId() can be used directly as a dimension.
    for (int d = dimension_x; d <= dimension_z; ++d) {
        dimension_buttons_[d] = new QRadioButton(captions[d]);
        dimensions_->addButton(dimension_buttons_[d], d);
        dimension_row->addWidget(dimension_buttons_[d]);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* close = buttons->addButton("&Close", QDialogButtonBox::RejectRole);
    // Enter closes the dialog by default, and Apply does not take over that role when it gets the
    // focus.
    close->setDefault(true);
    apply_button_ = buttons->addButton("&Apply", QDialogButtonBox::ApplyRole);
    apply_button_->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(apply_button_, &QPushButton::clicked, this, [this] { apply(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(name_label);
    layout->addWidget(name_);
    layout->addWidget(dimension_box);
    layout->addWidget(buttons);

    connect(functions_, &QListWidget::currentRowChanged, this, [this] { propose_name(); });
    connect(vectors_, &QListWidget::currentRowChanged, this, [this] { vector_chosen(); });
    fill_vectors(selected);
    // Filling the list sends no signal, so the buttons and the name are set up by hand here. No
    // function is chosen yet, which leaves Apply disabled.
    vector_chosen();
    resize(355, 439);
}

// Lists the vectors in container order, with none left out, because selected_vector turns a row
// back into an index. Nothing becomes current when the given vector is null or not found.
void TTransform_Dialog::fill_vectors(const TVector* selected) {
    // Without this, clearing and selecting would run vector_chosen, which resets the dimension and
    // overwrites a typed name.
    const QSignalBlocker quiet(vectors_);
    vectors_->clear();
    const int edge = vector_info().icon_size;
    for (int i = 0; i < container_.count(); ++i) {
        TVector* vector = container_.find_vector_by_index(i);
        auto* item = new QListWidgetItem(QString::fromStdString(vector->get_name()), vectors_);
        item->setIcon(QIcon(vector_picture(*vector, edge, devicePixelRatioF())));
        if (vector == selected) vectors_->setCurrentItem(item);
    }
}

// The row is looked up in the container at each call, so the list must be refilled once the
// container's order or count has changed.
TVector* TTransform_Dialog::selected_vector() const {
    const int row = vectors_->currentRow();
    return row < 0 ? nullptr : container_.find_vector_by_index(row);
}

void TTransform_Dialog::vector_chosen() {
    const TDimension_Buttons buttons = transform_dimension_buttons(selected_vector());
    for (int d = dimension_x; d <= dimension_z; ++d)
        dimension_buttons_[d]->setEnabled(buttons.enabled[d]);
    // When no dimension is suggested, the button checked before stays checked.
    if (buttons.checked) dimension_buttons_[*buttons.checked]->setChecked(true);
    propose_name();
}

// Runs on each change of function or vector and replaces whatever name was typed.
void TTransform_Dialog::propose_name() {
    const TVector* vector = selected_vector();
    const int row = functions_->currentRow();
    // Apply could do nothing without both, so it waits for them.
    apply_button_->setEnabled(vector && row >= 0);
    if (!vector || row < 0) return;
    const auto transform = static_cast<TTransform>(row);
    name_->setText(QString::fromStdString(transform_default_name(transform, vector->get_name())));
}

// Returns the added vector, or nullptr when a choice is missing or the transform adds nothing; the
// list is then left as it was.
TVector* TTransform_Dialog::apply() {
    TVector* source = selected_vector();
    const int row = functions_->currentRow();
    if (!source || row < 0) return nullptr;
    // No checked button gives the id -1, and the source's default dimension is used instead.
    const int dimension =
        dimensions_->checkedId() < 0 ? transform_default_dimension(*source) : dimensions_->checkedId();
    TVector* added = apply_transform(container_, *source, static_cast<TTransform>(row), dimension,
                                     name_->text().toStdString());
    if (!added) return nullptr;
    // Rebuilt so that the result can be transformed further. The source, its dimension and the name
    // field stay as they were, so that a second Apply repeats the first (and gets a unique name).
    fill_vectors(source);
    return added;
}

void TTransform_Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        apply();
        return;
    }
    QDialog::keyPressEvent(event);
}
