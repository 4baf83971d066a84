#pragma once
// The list of the piece's vectors beside the main window's channels: icons or a plain list, and the
// commands on the selected vectors (edit, rename in place, delete, select all, paste, convert to
// literal data, transform, plot, colour). Dragging an entry onto an aspect button binds it; the
// vector being dragged is kept here for the button that receives the drop.
#include "Vector_List.h"

#include <QListWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QAction;
class QMimeData;

// The aspect (0 Notes, 1 Duration, 2 Speed, 3 Time) the main window, the vector list and the wizard
// currently work on.
int& current_aspect();

class TVector_View : public QListWidget {
    Q_OBJECT
public:
    // What a drag from the list or from an aspect button carries: the name of the dragged vector.
    static const char* const mime_type;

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

    TVector* dragged_vector() const { return dragged_; }
    void set_dragged_vector(TVector* vector) { dragged_ = vector; }
    // The payload of a drag of the dragged vector.
    QMimeData* drag_mime_data() const;
    // How a drag is carried out; tests replace it to drop where they choose.
    std::function<void(class QDrag*)> run_drag;

    // Windows of later parts plug in here; commands whose window is missing are disabled.
    std::function<void(TVector&)> transform_dialog;
    std::function<std::unique_ptr<TVector>(const std::string& text)> text_dialog;
    std::function<void(const std::vector<TVector*>&)> plotter;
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
    void item_renamed(QListWidgetItem* item);
    void vectors_changed();

    TVector_List& list_;
    TVector* dragged_ = nullptr;
    bool after_double_click_ = false;
    bool rebuilding_ = false;
    QMenu* popup_ = nullptr;
    struct {
        QAction *assign, *assign_separator, *paste, *text, *bitmap, *rename, *remove, *select_all, *transform,
            *convert, *x, *y, *z, *edit, *plot, *color, *icons, *list;
    } items_{};
};
