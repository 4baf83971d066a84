#pragma once
// The list of the piece's vectors beside the main window's channels: icons or a plain list, and the
// commands on the selected vectors (edit, rename in place, delete, select all, paste, convert to
// literal data, transform, plot, colour). Dragging an entry onto an aspect button binds it; the drag
// names its vector, so that a drop binds what the user dragged even when the list changed meanwhile.
#include "Vector_List.h"
#include "Vector_Windows.h"

#include <QListWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QAction;
class QMimeData;

class TVector_View : public QListWidget {
    Q_OBJECT
public:
    // What a drag from the list or from an aspect button carries: the name of the dragged vector, and
    // the process it comes from, because a name means nothing in another running copy.
    static const char* const mime_type;
    static QMimeData* drag_data(const std::string& name);
    // The vector name of a drag from this process; nothing for any other payload.
    static std::optional<std::string> dragged_name(const QMimeData* data);

    TVector_View(TVector_List& list, QWidget* parent = nullptr);

    void set_modified(bool on) { list_.set_modified(on); }
    bool is_modified() const { return list_.is_modified(); }
    // The list's redraw (constant vectors out, changed icons anew), then the entries.
    void redraw();
    // The entries again from the container, without redrawing icons.
    void rebuild();
    void compute_global_ranges(bool on) { list_.compute_global_ranges(on); }

    // Hands the vector to the list, which names it, adds it and redraws. nullptr when it failed.
    TVector* add_vector(std::unique_ptr<TVector> vector);

    TVector* selected_vector() const;
    std::vector<TVector*> selected_vectors() const;
    TVector* vector_of(const QListWidgetItem* item) const;
    QListWidgetItem* item_of(const TVector* vector) const;

    void edit_selected();
    void rename_selected();
    void delete_selected();
    void select_all();
    void paste_text();
    void paste_bitmap();
    void convert_selected(int dimension);
    void transform_selected();
    void plot_selected();
    void color_selected();
    void show_icons();
    void show_list();
    bool showing_icons() const { return viewMode() == QListView::IconMode; }

    // The vector a press picked for dragging, looked up by name so that it is never one already deleted.
    TVector* dragged_vector() const;
    void set_dragged_vector(const TVector* vector);
    // How a drag is carried out; tests replace it to drop where they choose.
    std::function<void(class QDrag*)> run_drag;

    // The windows behind Transform and Plot; without them those commands are disabled.
    void set_windows(TVector_Windows* windows) { windows_ = windows; }
    bool offers(TVector_Window window) const { return windows_ && windows_->offers(window); }
    // What the main window sees of the clipboard (tests set it, so they need no real clipboard).
    std::function<bool()> clipboard_has_text, clipboard_has_bitmap;

    // The pop-up menu after its enabling rules have run (for the pop-up itself and for tests).
    QMenu* prepared_popup();

signals:
    void selection_changed_for_menus();

protected:
    bool event(QEvent* event) override;
    void startDrag(Qt::DropActions supported) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void build_popup();
    void allow_dragging();
    void fit_grid_to_names();
    void item_renamed(QListWidgetItem* item);
    void vectors_changed();

    TVector_List& list_;
    TVector_Windows* windows_ = nullptr;
    std::string dragged_;
    bool after_double_click_ = false;
    bool rebuilding_ = false;
    QMenu* popup_ = nullptr;
    struct {
        QAction *assign, *assign_separator, *paste, *text, *bitmap, *rename, *remove, *select_all, *transform,
            *convert, *x, *y, *z, *edit, *plot, *color, *icons, *list;
    } items_{};
};
