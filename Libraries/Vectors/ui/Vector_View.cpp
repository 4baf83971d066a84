/*
 * Shows the vectors of a list as icons or plain rows and runs the user's commands on the selected
 * ones. Entries hold no pointer to their vector, only its name in an item role, and commands turn
 * entries back into vectors by looking that name up. Adding, deleting, editing, transforming and
 * colouring end in rebuild(), directly or through redraw(), which destroys the items and makes new
 * ones, so no item pointer may be kept across them. Renaming instead updates its entry in place.
 * Code that writes to items raises rebuilding_ where the change must not be taken for a rename by
 * the user.
 */
#include "Vector_View.h"

#include "Data_Vector.h"
#include "Exceptions.h"
#include "Qt_Canvas.h"
#include "String_Functions.h"
#include "User_Interface.h"
#include "Vector_Info.h"
#include "Window_Messages.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSet>
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

const char* const TVector_View::mime_type = "application/x-velutone-vector";

namespace {

// Travels beside the vector's name so that dragged_name() can turn down a drag that began in
// another process.
const char* const process_mime_type = "application/x-velutone-process";
// Each entry remembers the name of its vector: rows shift when vectors go, names do not.
constexpr int name_role = Qt::UserRole + 1;

// The process number as decimal text, so process 4321 gives the four bytes "4321", which can be
// compared directly with a payload.
QByteArray this_process() {
    return QByteArray::number(QCoreApplication::applicationPid());
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts are needed because std::tolower is undefined for negative values, which a plain char can
// hold.
bool same_text_ignoring_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Restores the normal cursor however the command ends.
class TBusy_Cursor {
public:
    // Qt stacks override cursors, so each object pushes one and pops one, and nested objects do
    // not disturb each other.
    TBusy_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy_Cursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The order matters: show_icons() runs before build_popup(), while the pointers in items_ are
// still null, and tests for that. build_popup() then sets the check marks from the view mode in
// force.
TVector_View::TVector_View(TVector_List& list, QWidget* parent) : QListWidget(parent), list_(list) {
    setObjectName("DATA_Vectors");
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Keys and clicks do not open the name editor; rename_selected() opens it explicitly.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // exec() returns only when the drag has ended, so startDrag() can clean up right after the
    // call.
    run_drag = [](QDrag* drag) { drag->exec(Qt::CopyAction); };
    show_icons();
    clipboard_has_text = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasText();
    };
    clipboard_has_bitmap = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasImage();
    };
    // Qt emits itemChanged for changes made by code as well as for typed ones, so item_renamed()
    // has to tell them apart with rebuilding_.
    connect(this, &QListWidget::itemChanged, this, &TVector_View::item_renamed);
    connect(this, &QListWidget::itemSelectionChanged, this, &TVector_View::selection_changed_for_menus);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { edit_selected(); });
    build_popup();
}

void TVector_View::redraw() {
    list_.redraw();
    rebuild();
}

void TVector_View::rebuild() {
    // By name, so that a vector that is gone leaves the selection instead of handing it to a neighbour.
    QSet<QString> selected;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) selected.insert(item(i)->data(name_role).toString());
    // Setting the role, tooltip and flags below would otherwise reach item_renamed() for entries
    // that are only half filled.
    rebuilding_ = true;
    clear();
    TVector_Container& vectors = list_.vectors();
    const int edge = vector_info().icon_size;
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < vectors.count(); ++i) {
        TVector* vector = vectors.find_vector_by_index(i);
        const QString name = QString::fromStdString(vector->get_name());
        // Passing the view as parent appends the entry at once, so the rows follow the order of
        // the container.
        auto* item = new QListWidgetItem(name, this);
        item->setData(name_role, name);
        item->setToolTip(name);
        item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
        // On a screen scaled above 1.0 the picture is requested for that ratio; otherwise the
        // vector's own icon is used, and a vector without one gets an entry with no picture.
        if (ratio > 1.0)
            item->setIcon(QIcon(vector_picture(*vector, edge, ratio)));
        else if (const TPixel_Canvas* icon = vector->get_icon())
            item->setIcon(QIcon(canvas_pixmap(*icon)));
        item->setSelected(selected.contains(name));
    }
    rebuilding_ = false;
    fit_grid_to_names();
    // Sent even when no entry was selected again, so that the menus also learn of a selection that
    // went away with its vectors.
    emit selection_changed_for_menus();
}

void TVector_View::fit_grid_to_names() {
    if (!showing_icons()) return;
    // Every cell as tall as the longest name needs wrapped to the cell's width, so that no name is cut:
    // names often differ only at the end ("White Noise 1", "White Noise 2"). The style draws at most
    // three lines under an icon; a longer name shows whole in its tooltip.
    const int edge = vector_info().icon_size;
    const int width = edge + 52;
    const QFontMetrics metrics = fontMetrics();
    // Room for two lines at least and three at most. With an icon edge of 32 and a font 15 high,
    // the cell is 84 wide and names wrap at 76. Text starts at 30, a name needing four lines asks
    // for 60 but is held to 45, and the cell becomes 32 + 45 + 8 = 85 high.
    int text_height = 2 * metrics.height();
    for (int i = 0; i < count(); ++i) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, width - 8, 100000),
                                                  Qt::TextWordWrap | Qt::TextWrapAnywhere, item(i)->text());
        text_height = std::max(text_height, std::min(needed.height(), 3 * metrics.height()));
    }
    const QSize cell(width, edge + text_height + 8);
    setGridSize(cell);
    for (int i = 0; i < count(); ++i) {
        // Item data changes here while rebuilding_ may be down, so item_renamed() can be called
        // for these writes. For a name without outer blanks it finds text and name equal and
        // leaves the container alone.
        item(i)->setSizeHint(cell - QSize(2, 2));
        // Under its icon, however many lines its neighbours need.
        item(i)->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

// The rebuild has to come before item_of(), because a new vector has no entry until then. It runs
// even when the list returned nullptr. On success the new entry becomes the current and only
// selected one.
TVector* TVector_View::add_vector(std::unique_ptr<TVector> vector) {
    TVector* added = list_.add(std::move(vector));
    rebuild();
    if (added) {
        clearSelection();
        if (QListWidgetItem* item = item_of(added)) {
            setCurrentItem(item);
            scrollToItem(item);
        }
    }
    return added;
}

// Reads the role and not the visible text: after an in-place edit the text is already the new name
// while the container still knows the old one. The result is null for a null item, and callers
// also test it for a name that is no longer found.
TVector* TVector_View::vector_of(const QListWidgetItem* item) const {
    if (!item) return nullptr;
    return list_.vectors().find_vector_by_name(item->data(name_role).toString().toStdString());
}

// Compares vectors by address, with one name lookup per row. A null vector skips the loop and
// gives nullptr.
QListWidgetItem* TVector_View::item_of(const TVector* vector) const {
    for (int i = 0; vector && i < count(); ++i)
        if (vector_of(item(i)) == vector) return item(i);
    return nullptr;
}

// The current entry wins only while it is selected, since a Ctrl+click can deselect an entry and
// leave it current. Otherwise the topmost selected entry counts.
TVector* TVector_View::selected_vector() const {
    if (QListWidgetItem* current = currentItem(); current && current->isSelected()) return vector_of(current);
    auto chosen = selected_vectors();
    return chosen.empty() ? nullptr : chosen.front();
}

// In row order from top to bottom, which delete_selected() and color_selected() rely on when they
// walk it backwards.
std::vector<TVector*> TVector_View::selected_vectors() const {
    std::vector<TVector*> chosen;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            if (TVector* vector = vector_of(item(i))) chosen.push_back(vector);
    return chosen;
}

void TVector_View::vectors_changed() {
    post_message(msg_vectors_changed);
}

void TVector_View::edit_selected() {
    // Keeps startDrag() from beginning a drag until the next mouse press clears the flag.
    after_double_click_ = true;
    TVector* vector = selected_vector();
    if (!vector) return;
    {
        // The wait cursor appears only when list_.edit() calls back, and goes at the end of this
        // block whether or not an exception is thrown.
        std::optional<TBusy_Cursor> busy;
        list_.edit(*vector, [&] { busy.emplace(); });
    }
    // A fresh cursor for the redraw, which runs whatever the edit led to.
    TBusy_Cursor busy;
    redraw();
    vectors_changed();
}

// With nothing selected, item_of() receives nullptr and no editor opens. The typed name arrives
// later through itemChanged in item_renamed().
void TVector_View::rename_selected() {
    TVector* vector = selected_vector();
    if (QListWidgetItem* entry = item_of(vector)) editItem(entry);
}

// Runs when an entry's data changed; for a rename the text is new while the role still holds the
// old name. Typing "  Noise 2 " asks for "Noise 2". If the container refuses the name, the old
// text is put back, and the role needs no repair because it was not touched.
void TVector_View::item_renamed(QListWidgetItem* entry) {
    if (rebuilding_) return;
    TVector* vector = vector_of(entry);
    if (!vector) return;
    std::string old_name = vector->get_name();
    std::string wanted = trim_blanks(entry->text().toStdString());
    // The setText() and setData() calls below emit itemChanged again and would re-enter this
    // method. Each return from here on must lower the flag, or later renames would be ignored.
    rebuilding_ = true;
    if (wanted == old_name) {
        // The blanks the user typed around the name are not part of it.
        entry->setText(QString::fromStdString(old_name));
        rebuilding_ = false;
        return;
    }
    TVector_Container& vectors = list_.vectors();
    // A new spelling of the vector's own name is no clash with itself.
    std::string unique = same_text_ignoring_case(wanted, old_name) ? wanted : vectors.unique_name(wanted);
    if (vectors.rename_vector(old_name, unique)) {
        // Read back from the vector instead of using unique, so that the entry and its role hold
        // exactly the name the lookup will need.
        const QString name = QString::fromStdString(vector->get_name());
        entry->setText(name);
        entry->setData(name_role, name);
        entry->setToolTip(name);
        list_.set_modified(true);
        rebuilding_ = false;
        vectors_changed();
        return;
    }
    entry->setText(QString::fromStdString(old_name));
    rebuilding_ = false;
}

void TVector_View::delete_selected() {
    auto chosen = selected_vectors();
    bool removed = false;
    // Each pointer is used once, for its name, before its own vector is deleted. The call stands
    // left of || so that it runs for every vector; with removed first, deletion would stop after
    // the first success.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        removed = list_.delete_vector((*it)->get_name()) || removed;
    redraw();
    if (removed) list_.set_modified(true);
}

void TVector_View::select_all() {
    selectAll();
    setFocus();
}

void TVector_View::paste_text() {
    if (!clipboard_has_text() || !offers(TVector_Window::paste_text)) return;
    // add_vector() moves the selection each time, so after several vectors the last one added is
    // the selected one.
    for (auto& vector : windows_->make_vectors(TVector_Window::paste_text, {}))
        add_vector(std::move(vector));
}

void TVector_View::paste_bitmap() {
    if (!clipboard_has_bitmap() || !offers(TVector_Window::paste_bitmap)) return;
    // The clipboard's picture joins the list with its last vector first.
    auto results = windows_->make_vectors(TVector_Window::paste_bitmap, {});
    // Results A, B, C are added as C, B, A, which leaves A selected. Null results are skipped.
    for (auto it = results.rbegin(); it != results.rend(); ++it)
        if (*it) add_vector(std::move(*it));
}

// Copies one component of the selected vector into a new data vector. Data vectors are passed
// over, as is a dimension the source lacks. The new vector joins the list only after all values
// are copied, so an exception on the way leaves the list unchanged and frees the partial copy.
void TVector_View::convert_selected(int dimension) {
    TVector* source = selected_vector();
    if (!source || dynamic_cast<TData_Vector*>(source) || !source->has_dimension(dimension)) return;
    try {
        auto data = std::make_unique<TData_Vector>(source->get_size());
        data->set_name("Data vector");
        // Has to precede the get_value() calls, which take no dimension themselves. Nothing here
        // sets the source back afterwards.
        source->set_dimension(dimension);
        // Elements count from 1, so a size of 3 copies elements 1, 2 and 3.
        for (std::int32_t i = 1; i <= source->get_size(); ++i)
            data->set_value(i, source->get_value(i));
        add_vector(std::move(data));
    } catch (const std::exception& error) {
        show_message(error_text(error));
    }
}

void TVector_View::transform_selected() {
    TVector* vector = selected_vector();
    // Edit > Transform is there as soon as the list has a vector; the dialog then starts on the first.
    if (!vector && list_.vectors().count() > 0) vector = list_.vectors().find_vector_by_index(0);
    if (!vector || !offers(TVector_Window::transform)) return;
    windows_->transform(*vector);
    // transform() reports nothing back, so the list is redrawn in any case.
    redraw();
}

void TVector_View::plot_selected() {
    if (!offers(TVector_Window::plotter)) {
        show_message("Cannot plot, no plotter present");
        return;
    }
    windows_->plot(selected_vectors());
}

// Asks once per selected vector, from the last to the first, and cancelling one dialog skips only
// that vector. mark_changed() must come before redraw(), which renews the icons of changed
// vectors.
void TVector_View::color_selected() {
    auto chosen = selected_vectors();
    bool changed = false;
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
        QColor colour = QColorDialog::getColor(to_qcolor((*it)->get_colour()), this);
        if (!colour.isValid()) continue;
        (*it)->set_colour(from_qcolor(colour));
        (*it)->mark_changed();
        changed = true;
    }
    if (!changed) return;
    redraw();
    vectors_changed();
}

// Qt does not adjust list properties that were once set explicitly when the view mode changes, so
// this method and show_list() each write flow, wrapping, spacing and icon size themselves. The
// mode comes first because fit_grid_to_names() does nothing outside icon mode.
void TVector_View::show_icons() {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setWordWrap(true);
    const int edge = vector_info().icon_size;
    setIconSize(QSize(edge, edge));
    setSpacing(2);
    fit_grid_to_names();
    allow_dragging();
    if (items_.icons) items_.icons->setChecked(true);
}

// Takes back what fit_grid_to_names() set: the fixed size hints and alignments of the entries and,
// with an empty size, the grid itself. Rows then size themselves, with icons at half the edge, 16
// for 32.
void TVector_View::show_list() {
    setViewMode(QListView::ListMode);
    for (int i = 0; i < count(); ++i) {
        item(i)->setSizeHint(QSize());
        item(i)->setData(Qt::TextAlignmentRole, QVariant());
    }
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setGridSize(QSize());
    setSpacing(0);
    const int edge = vector_info().icon_size / 2;
    setIconSize(QSize(edge, edge));
    allow_dragging();
    if (items_.list) items_.list->setChecked(true);
}

void TVector_View::allow_dragging() {
    // Changing the view mode or the movement switches dragging off again; entries are dragged out, never
    // moved.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

// The caller owns the result until it hands it to a QDrag, which takes it over.
QMimeData* TVector_View::drag_data(const std::string& name) {
    auto* data = new QMimeData;
    data->setData(mime_type, QByteArray::fromStdString(name));
    data->setData(process_mime_type, this_process());
    return data;
}

// A payload without the process entry yields empty bytes, which equal no process number, so it is
// refused too.
std::optional<std::string> TVector_View::dragged_name(const QMimeData* data) {
    if (!data || !data->hasFormat(mime_type) || data->data(process_mime_type) != this_process())
        return std::nullopt;
    return data->data(mime_type).toStdString();
}

TVector* TVector_View::dragged_vector() const {
    return dragged_.empty() ? nullptr : list_.vectors().find_vector_by_name(dragged_);
}

void TVector_View::set_dragged_vector(const TVector* vector) {
    dragged_ = vector ? vector->get_name() : std::string();
}

// A left press on empty space finds no item and so clears the dragged vector. Other buttons leave
// it as it was.
void TVector_View::mousePressEvent(QMouseEvent* event) {
    after_double_click_ = false;
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) set_dragged_vector(vector_of(itemAt(event->pos())));
}

void TVector_View::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double-click's own press must not start a drag; the edit runs through itemDoubleClicked.
    QListWidget::mouseDoubleClickEvent(event);
    // Set after the base class, whose itemDoubleClicked signal has by then run edit_selected() to
    // its end.
    after_double_click_ = true;
}

// Leaving the override unaccepted lets Qt go on to match the key against the window's shortcuts;
// the base class would claim it for the list.
bool TVector_View::event(QEvent* event) {
    // Ctrl+A is the main window's Save As; the list's own select-all is in the menus.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll))
        return false;
    return QListWidget::event(event);
}

// Replaces the base class's drag, so one vector is dragged, the one picked by the press, however
// many are selected.
void TVector_View::startDrag(Qt::DropActions) {
    TVector* vector = dragged_vector();
    if (after_double_click_ || !vector) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(drag_data(vector->get_name()));
    if (QListWidgetItem* entry = item_of(vector)) drag->setPixmap(entry->icon().pixmap(iconSize()));
    // The list may change during the drag, so neither vector nor entry is used after this call.
    run_drag(drag);
    // A replaced run_drag need not call exec(), so the drag is disposed of here.
    drag->deleteLater();
    dragged_.clear();
}

void TVector_View::build_popup() {
    popup_ = new QMenu(this);
    auto add = [this](QMenu* menu, const char* caption, auto slot) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    items_.assign = popup_->addAction("Assign");
    items_.assign->setVisible(false);
    items_.assign_separator = popup_->addSeparator();
    items_.assign_separator->setVisible(false);
    QMenu* paste = popup_->addMenu("Paste");
    // The submenu's own action is kept so that prepared_popup() can grey out the whole submenu.
    items_.paste = paste->menuAction();
    items_.text = add(paste, "Text", [this] { paste_text(); });
    items_.bitmap = add(paste, "Bitmap", [this] { paste_bitmap(); });
    items_.rename = add(popup_, "Rename", [this] { rename_selected(); });
    items_.remove = add(popup_, "Delete", [this] { delete_selected(); });
    items_.select_all = add(popup_, "Select all", [this] { select_all(); });
    popup_->addSeparator();
    items_.transform = add(popup_, "Transform", [this] { transform_selected(); });
    QMenu* convert = popup_->addMenu("Convert");
    items_.convert = convert->menuAction();
    items_.x = add(convert, "X", [this] { convert_selected(0); });
    items_.y = add(convert, "Y", [this] { convert_selected(1); });
    items_.z = add(convert, "Z", [this] { convert_selected(2); });
    popup_->addSeparator();
    items_.edit = add(popup_, "Edit", [this] { edit_selected(); });
    popup_->setDefaultAction(items_.edit);
    items_.plot = add(popup_, "Plot", [this] { plot_selected(); });
    items_.color = add(popup_, "Color", [this] { color_selected(); });
    popup_->addSeparator();
    items_.icons = add(popup_, "Icons", [this] { show_icons(); });
    items_.list = add(popup_, "List", [this] { show_list(); });
    // An action group is exclusive by default, so checking one style unchecks the other.
    // setChecked() does not emit triggered, so show_icons() and show_list() can set the marks
    // without calling themselves again.
    auto* style = new QActionGroup(popup_);
    for (QAction* action : {items_.icons, items_.list}) {
        action->setCheckable(true);
        style->addAction(action);
    }
    items_.icons->setChecked(showing_icons());
    items_.list->setChecked(!showing_icons());
}

// The rules run each time the menu is asked for, because selection and clipboard change in
// between. Without a selection the cast of a null pointer gives null, and chosen keeps
// has_dimension() from being called on it.
QMenu* TVector_View::prepared_popup() {
    TVector* vector = selected_vector();
    const bool chosen = vector != nullptr;
    const bool data = dynamic_cast<TData_Vector*>(vector) != nullptr;
    items_.convert->setEnabled(chosen && !data);
    items_.x->setEnabled(chosen && vector->has_dimension(0));
    items_.y->setEnabled(chosen && vector->has_dimension(1));
    items_.z->setEnabled(chosen && vector->has_dimension(2));
    for (QAction* action :
         {items_.rename, items_.remove, items_.assign, items_.edit, items_.plot, items_.color})
        action->setEnabled(chosen);
    items_.transform->setEnabled(chosen && offers(TVector_Window::transform));
    const bool text = clipboard_has_text() && offers(TVector_Window::paste_text);
    const bool bitmap = clipboard_has_bitmap() && offers(TVector_Window::paste_bitmap);
    // Paste opens as soon as one of its two entries can be used.
    items_.paste->setEnabled(text || bitmap);
    items_.text->setEnabled(text);
    items_.bitmap->setEnabled(bitmap);
    return popup_;
}

void TVector_View::contextMenuEvent(QContextMenuEvent* event) {
    prepared_popup()->exec(event->globalPos());
}
