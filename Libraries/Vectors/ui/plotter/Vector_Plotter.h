#pragma once
// The plotter window: chosen vectors drawn over each other, each in its own colour and scale, with a
// legend of their icons and names. Over a complex map a dragged rectangle zooms in; the map is then
// recomputed for that area and the main window is told that vectors changed.
#include "Plot_List.h"
#include "Zoom_Selection.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

class QAction;
class QListWidget;
class QStatusBar;
class TVector;

extern const char* const plotter_caption; // "Plotter"

class TPlotter : public QWidget {
    Q_OBJECT
public:
    explicit TPlotter(QWidget* parent = nullptr);
    ~TPlotter() override;

    // Shows the window and, for a vector, adds it by the plot's rules.
    void add_vector_to_plot(TVector* vector);
    void remove_vector_from_plot(const std::string& name);
    void replot();
    void clear_plot();
    // Keeps only the vectors for which exists answers true; the others are not touched (they may be
    // freed already).
    void forget_vectors_unless(const std::function<bool(const TVector*)>& exists);
    // Draws the plot now instead of at the next turn of the event loop.
    void paint_plot();

    // The legend's pop-up commands.
    void copy_plot();
    void remove_selected();

    // The zoom selection in paint-box pixels, as the mouse gives it.
    void selection_press(TPixel_Point at);
    void selection_move(TPixel_Point to);
    void selection_release(bool shift);

    const TPlot_List& plot_list() const { return list_; }
    QListWidget& legend() { return *legend_; }
    const QImage& picture() const { return picture_; }
    QWidget& paint_box() { return *area_; }
    QString status_text() const;
    bool painting() const { return painting_; }
    QAction* menu_action(const char* name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TPlot_Area;
    void rebuild_legend();
    void request_paint();
    void column_finished(int x);
    void paint_area(class QPainter& painter, const QRect& exposed);
    void set_status(const std::string& text);
    void legend_menu(const QPoint& at);

    TPlot_List list_;
    TZoom_Selection selection_;
    QListWidget* legend_ = nullptr;
    QWidget* area_ = nullptr;
    QStatusBar* status_ = nullptr;
    QAction* remove_action_ = nullptr;
    QImage picture_;
    // Columns of picture_ from the left that hold finished pixels while a map is being drawn; the rest
    // may still be written by the map's workers and is not read.
    int readable_width_ = 0;
    int flushed_width_ = 0;
    qint64 last_flush_ms_ = 0;
    bool painting_ = false;
    bool paint_again_ = false;
    bool paint_requested_ = false;
    bool clear_status_after_paint_ = false;
    TVector* drawing_ = nullptr;
};
