/*
 * Moves one aspect between the model and a dialog. Loading derives fields_ from the aspect and
 * fills the widgets; storing collects the widgets into one input for the free function that writes
 * the aspect. Choosing a vector binds it at once and loads everything again, while the other edits
 * wait in the widgets for OK. The duration panel keeps its data in rows_: show_rows() writes them
 * to the tree, read_rows() takes the ticks back, and showing_ keeps the first from setting off the
 * second. Rows exist only while the panel is open.
 */
#include "MIDI_Aspect_Editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const more_caption = "M&ore >>";
const char* const less_caption = "L&ess <<";

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

QLineEdit* field(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// Aspect and vectors are held by reference, so both must outlive the dialog.
TMIDI_Aspect_Editor::TMIDI_Aspect_Editor(TMIDI_Aspect& aspect, const TVector_Container& vectors,
                                         QWidget* parent)
    : QDialog(parent), aspect_(aspect), vectors_(vectors) {
    setObjectName("MIDI_Aspect_Editor");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(build_fields());
    panel_ = build_panel();
    panel_->hide();
    layout->addWidget(panel_, 1);
    // Needs both builders to have run, since it uses the edits, labels and buttons without
    // checking for null.
    load_aspect();
    // A hidden panel does not count in the layout's size hint, so the height is that of the fields
    // alone.
    resize(collapsed_width, sizeHint().height());
}

QWidget* TMIDI_Aspect_Editor::build_fields() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);

    vector_box_ = new QComboBox(box);
    vector_box_->setObjectName("Vector_Box");
    auto* vector_label = new QLabel("&Vector", box);
    vector_label->setBuddy(vector_box_);
    // activated comes only from a user's choice. load_aspect() can therefore clear and refill the
    // box without binding a vector or calling itself again.
    connect(vector_box_, &QComboBox::activated, this, &TMIDI_Aspect_Editor::vector_chosen);

    auto* form = new QFormLayout;
    form->addRow(vector_label, vector_box_);
    minimum_ = field("Edit_Minimum", box);
    maximum_ = field("Edit_Maximum", box);
    default_ = field("Edit_Default", box);
    form->addRow("Mi&nimum", minimum_);
    form->addRow("Ma&ximum", maximum_);
    default_label_ = new QLabel("&Default", box);
    default_label_->setObjectName("Label3");
    default_label_->setBuddy(default_);
    form->addRow(default_label_, default_);
    column->addLayout(form);

    auto* allowed = new QGroupBox("Allowed", box);
    auto* allowed_row = new QHBoxLayout(allowed);
    allowed_low_ = new QLabel(allowed);
    allowed_low_->setObjectName("Min_Label");
    allowed_high_ = new QLabel(allowed);
    allowed_high_->setObjectName("Max_Label");
    allowed_row->addWidget(new QLabel("from", allowed));
    allowed_row->addWidget(allowed_low_);
    allowed_row->addStretch(1);
    allowed_row->addWidget(new QLabel("to", allowed));
    allowed_row->addWidget(allowed_high_);
    allowed_row->addStretch(1);
    column->addWidget(allowed);

    rescale_ = new QCheckBox("&Rescale", box);
    rescale_->setObjectName("Check_Rescale");
    column->addWidget(rescale_);

    auto* dimension = new QGroupBox("Dimension", box);
    dimension->setObjectName("Dimension");
    auto* dimension_row = new QHBoxLayout(dimension);
    auto* group = new QButtonGroup(dimension);
    const char* names[] = {"X_Dimension", "Y_Dimension", "Z_Dimension"};
    const char* captions[] = {"&X", "&Y", "&Z"};
    // The index d means the same here, in dimensions_ and in store_aspect(): 0 is X, 1 is Y, 2 is
    // Z.
    for (int d = 0; d < 3; ++d) {
        auto* button = new QRadioButton(captions[d], dimension);
        button->setObjectName(names[d]);
        group->addButton(button, d);
        dimension_row->addWidget(button);
        dimensions_[static_cast<size_t>(d)] = button;
    }
    column->addWidget(dimension);
    column->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, box);
    // With the action role the button neither accepts nor rejects, so the dialog stays open.
    more_ = buttons->addButton(more_caption, QDialogButtonBox::ActionRole);
    more_->setObjectName("Button_Additional");
    connect(more_, &QPushButton::clicked, this, &TMIDI_Aspect_Editor::toggle_panel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TMIDI_Aspect_Editor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TMIDI_Aspect_Editor::reject);
    column->addWidget(buttons);
    return box;
}

QWidget* TMIDI_Aspect_Editor::build_panel() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    durations_ = new QTreeWidget(panel);
    durations_->setObjectName("Durations");
    durations_->setHeaderLabels({"Duration", "Note value"});
    durations_->setRootIsDecorated(false);
    durations_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Filling the tree also emits itemChanged. Without the guard, the first text set on a new item
    // would call read_rows(), and the item's missing tick would overwrite a checked rows_[0]
    // before it was shown.
    connect(durations_, &QTreeWidget::itemChanged, this, [this] {
        if (!showing_) read_rows();
    });
    column->addWidget(durations_, 1);

    auto* row = new QGridLayout;
    int count = 0;
    // Places buttons two to a row: the third, with count 2, goes to row 1, column 0. The action is
    // captured by value because it runs long after this function has returned. Each click first
    // takes over the ticks from the tree, then changes rows_, then shows the result.
    auto add = [&](const char* name, const char* caption, auto action) {
        auto* button = new QPushButton(caption, panel);
        button->setObjectName(name);
        // Keeps Enter from pressing this button when it has the focus; the dialog's default button
        // gets the key.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] {
            read_rows();
            action();
            show_rows();
        });
        row->addWidget(button, count / 2, count % 2);
        ++count;
    };
    // The one action that depends on the selection; it receives -1 when no row is selected.
    add("Button_Multiple", "&Multiples", [this] { check_multiple_durations(rows_, selected_row()); });
    add("Button_Exact", "&Exact", [this] { check_exact_durations(rows_); });
    add("Button_All", "Select &all", [this] { check_all_durations(rows_, true); });
    add("Button_None", "Select &none", [this] { check_all_durations(rows_, false); });
    column->addLayout(row);
    return panel;
}

// The name must be one given in build_panel(), such as Button_All, because the result of the
// search is dereferenced at once.
QPushButton& TMIDI_Aspect_Editor::panel_button(const char* name) {
    return *panel_->findChild<QPushButton*>(name);
}

// Hands the texts now in the minimum and maximum edits to the loading function, so it sees what
// was typed since the last load. On the first call both are empty and fields_ has its defaults.
// The default, the rescale tick and the dimension are not passed on this way, so unsaved edits to
// them give way to the loaded values.
void TMIDI_Aspect_Editor::load_aspect() {
    TAspect_Editor_Fields previous = fields_;
    previous.minimum = minimum_->text().toStdString();
    previous.maximum = maximum_->text().toStdString();
    // The leading :: selects the free function; without it the name would mean this method.
    fields_ = ::load_aspect(aspect_, vectors_, previous);
    setWindowTitle(text_of(fields_.caption));
    allowed_low_->setText(text_of(fields_.allowed_low));
    allowed_high_->setText(text_of(fields_.allowed_high));
    minimum_->setText(text_of(fields_.minimum));
    maximum_->setText(text_of(fields_.maximum));
    default_->setText(text_of(fields_.default_text));
    default_->setEnabled(fields_.default_enabled);
    default_label_->setEnabled(fields_.default_enabled);
    more_->setVisible(fields_.more_visible);
    rescale_->setChecked(fields_.rescale);
    vector_box_->clear();
    for (const std::string& name : fields_.vector_names)
        vector_box_->addItem(text_of(name));
    vector_box_->setCurrentIndex(fields_.vector_selection);
    // A radio group keeps one button checked; with no vector none is.
    for (QRadioButton* button : dimensions_) {
        button->setAutoExclusive(false);
        button->setChecked(false);
    }
    for (int d = 0; d < 3; ++d) {
        dimensions_[static_cast<size_t>(d)]->setEnabled(fields_.dimension_enabled[static_cast<size_t>(d)]);
        dimensions_[static_cast<size_t>(d)]->setChecked(d == fields_.dimension);
    }
    for (QRadioButton* button : dimensions_)
        button->setAutoExclusive(true);
}

// The binding must come before the reload, which reads the aspect. The vector is found by its name
// in the box, not by its index.
void TMIDI_Aspect_Editor::vector_chosen(int index) {
    if (index < 0) return;
    bind_aspect_vector(aspect_, vector_box_->itemText(index).toStdString(), vectors_);
    load_aspect();
}

void TMIDI_Aspect_Editor::toggle_panel() {
    panel_open_ = !panel_open_;
    more_->setText(panel_open_ ? less_caption : more_caption);
    if (panel_open_) {
        fill_durations();
        panel_->show();
        resize(widened_width, height());
    } else {
        // Closing the panel drops the ticks; opening it again builds new rows.
        rows_.clear();
        durations_->clear();
        panel_->hide();
        resize(collapsed_width, height());
    }
}

// Uses the texts in the edits, not the range stored in the aspect, so an unsaved range counts.
// Later edits to the range do not change the rows until the panel is closed and opened again.
void TMIDI_Aspect_Editor::fill_durations() {
    rows_ =
        ::fill_durations(minimum_->text().toStdString(), maximum_->text().toStdString(), aspect_.limits());
    show_rows();
}

// Creates items only when their number differs from rows_; otherwise it updates just the ticks.
// New rows of equal number would keep the old texts, so the tree must be cleared before a refill,
// as toggle_panel() does on closing.
void TMIDI_Aspect_Editor::show_rows() {
    showing_ = true;
    // Read before the tree may be cleared, as clearing loses the current item. It is restored
    // below if the index still exists.
    const int selected = selected_row();
    if (durations_->topLevelItemCount() != static_cast<int>(rows_.size())) {
        durations_->clear();
        for (const TDuration_Row& row : rows_) {
            auto* item = new QTreeWidgetItem(durations_);
            item->setText(0, QString::number(row.duration));
            item->setText(1, text_of(row.note_value));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        durations_->topLevelItem(i)->setCheckState(0, rows_[static_cast<size_t>(i)].checked ? Qt::Checked
                                                                                            : Qt::Unchecked);
    if (selected >= 0 && selected < durations_->topLevelItemCount())
        durations_->setCurrentItem(durations_->topLevelItem(selected));
    showing_ = false;
}

// Stops at the shorter of tree and rows_, so it can run while the two differ in length.
void TMIDI_Aspect_Editor::read_rows() {
    for (int i = 0; i < durations_->topLevelItemCount() && i < static_cast<int>(rows_.size()); ++i)
        rows_[static_cast<size_t>(i)].checked = durations_->topLevelItem(i)->checkState(0) == Qt::Checked;
}

// A current item can be unselected in Qt, so both conditions are tested; -1 stands for no
// selection.
int TMIDI_Aspect_Editor::selected_row() const {
    QTreeWidgetItem* item = durations_->currentItem();
    return item && item->isSelected() ? durations_->indexOfTopLevelItem(item) : -1;
}

// Takes over the ticks first. The reference is to rows_ itself, so closing the panel empties what
// the caller holds.
const std::vector<TDuration_Row>& TMIDI_Aspect_Editor::duration_rows() {
    read_rows();
    return rows_;
}

void TMIDI_Aspect_Editor::store_aspect() {
    TAspect_Editor_Input input;
    input.vector_entry = vector_box_->currentText().toStdString();
    input.minimum = minimum_->text().toStdString();
    input.maximum = maximum_->text().toStdString();
    input.default_text = default_->text().toStdString();
    input.rescale = rescale_->isChecked();
    // With no button checked, input.dimension keeps its initial value.
    for (int d = 0; d < 3; ++d)
        if (dimensions_[static_cast<size_t>(d)]->isChecked()) input.dimension = d;
    // Durations are collected only from an open panel; with it closed, input.durations keeps its
    // initial value.
    if (panel_open_) input.durations = checked_durations(duration_rows());
    ::store_aspect(aspect_, input, vectors_);
}

// Stores before the base class ends the dialog, so whoever reacts to its acceptance finds the
// aspect already written.
void TMIDI_Aspect_Editor::accept() {
    store_aspect();
    QDialog::accept();
}
