/*
 * Draws the listed vectors into an off-screen image and shows it in a paint box, between a legend
 * and a status bar. Changes go through request_paint, which schedules one paint_plot for the next
 * turn of the event loop or, when one is running, interrupts it and makes it start over. While a
 * map is drawn, column_finished widens the strip that paint_area may copy to the screen. The mouse
 * drives the zoom selection, whose release zooms the maps and asks for a new picture. Events are
 * handled in the middle of a drawing, so painting_, paint_again_ and drawing_ keep nested calls in
 * order.
 */
#include "Vector_Plotter.h"

#include "Plot_Canvas.h"
#include "User_Interface.h"
#include "Vector.h"
#include "Window_Messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

const char* const plotter_caption = "Plotter";

namespace {

// Repaints of the finished strip while a map is drawn; often enough to look continuous, rare enough
// that copying to the screen does not slow the drawing.
constexpr qint64 flush_interval_ms = 15;

// While the plot is drawn the vectors breathe (process events) in the middle of their drawing; input
// meant for other windows waits until the drawing is done, so that nothing there can free the vector
// being drawn under its feet. The plotter itself, message boxes and pop-ups stay usable.
class TOther_Input_Hold : public QObject {
public:
    // A filter on the application object sees events before their targets do, whichever window
    // they belong to. The hold lasts exactly as long as this object.
    explicit TOther_Input_Hold(QWidget& plotter) : plotter_(plotter) { qApp->installEventFilter(this); }
    ~TOther_Input_Hold() override { qApp->removeEventFilter(this); }
    TOther_Input_Hold(const TOther_Input_Hold&) = delete;
    TOther_Input_Hold& operator=(const TOther_Input_Hold&) = delete;

protected:
    // Returning true stops an event before it reaches its target; false lets it through.
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!is_input(event->type())) return false;
        // Menu shortcuts arrive at their actions, not at a widget.
        if (auto* action = qobject_cast<QAction*>(target)) return action->parent() != &plotter_;
        auto* widget = qobject_cast<QWidget*>(target);
        // Input reaches Qt's window object before the widget inside it. That first step passes
        // here, and the widget's own event is then judged by its window.
        if (!widget) return false;
        // A message box a vector shows while it draws, and the plotter's own pop-up, must still answer.
        QWidget* window = widget->window();
        return window != &plotter_ && window != QApplication::activeModalWidget() &&
               window->windowType() != Qt::Popup;
    }

private:
    static bool is_input(QEvent::Type type) {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }
    QWidget& plotter_;
};

} // namespace

// The paint box: shows the picture and turns the mouse into the zoom selection.
class TPlot_Area : public QWidget {
public:
    explicit TPlot_Area(TPlotter& plotter) : QWidget(&plotter), plotter_(plotter) {
        // paint_area fills the whole exposed rectangle itself, so Qt need not erase the background
        // first, which would flicker during the frequent strip updates.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, moves arrive only while a button is held, the one time a selection can
        // be dragged.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        plotter_.paint_area(painter, event->rect());
    }
    // The picture has the size of this widget, so a new size needs a new drawing.
    void resizeEvent(QResizeEvent*) override { plotter_.request_paint(); }
    void mousePressEvent(QMouseEvent* event) override { plotter_.selection_press(point(event)); }
    void mouseMoveEvent(QMouseEvent* event) override { plotter_.selection_move(point(event)); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        plotter_.selection_release(event->modifiers().testFlag(Qt::ShiftModifier));
    }

private:
    // The pointer kept inside the picture, so that the area zoomed to is the rectangle the user sees.
    TPixel_Point point(QMouseEvent* event) const {
        const QPoint p = event->position().toPoint();
        // In a width of 100, x = 130 becomes 99 and x = -5 becomes 0. The inner max keeps the
        // upper bound from dropping below the lower one in an empty widget, which std::clamp does
        // not allow.
        return {std::clamp(p.x(), 0, std::max(0, width() - 1)),
                std::clamp(p.y(), 0, std::max(0, height() - 1))};
    }
    TPlotter& plotter_;
};

TPlotter::TPlotter(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(plotter_caption);
    resize(351, 405);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    legend_ = new QListWidget(this);
    legend_->setObjectName("Legenda");
    legend_->setViewMode(QListView::IconMode);
    legend_->setFlow(QListView::LeftToRight);
    legend_->setWrapping(false);
    legend_->setIconSize(QSize(32, 32));
    legend_->setWordWrap(false);
    legend_->setTextElideMode(Qt::ElideRight);
    // A cell holds the icon above one line of text and is as wide as a sample name plus 8 pixels;
    // longer names are elided, and the tool tip shows them in full.
    legend_->setGridSize(QSize(legend_->fontMetrics().horizontalAdvance("Mandelbrot 12") + 8,
                               32 + legend_->fontMetrics().height() + 6));
    legend_->setMovement(QListView::Static);
    legend_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    legend_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    legend_->setFrameShape(QFrame::NoFrame);
    legend_->setFixedHeight(std::max(65, legend_->gridSize().height() + 4));
    legend_->setBackgroundRole(QPalette::Window);
    legend_->viewport()->setBackgroundRole(QPalette::Window);
    legend_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(legend_, &QWidget::customContextMenuRequested, this, &TPlotter::legend_menu);
    layout->addWidget(legend_);

    area_ = new TPlot_Area(*this);
    area_->setObjectName("Paint_Box");
    area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(area_, 1);

    status_ = new QStatusBar(this);
    status_->setObjectName("Status_Bar");
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    // Adding the action to the window is what makes its shortcut work there, and the object name
    // is the key by which menu_action finds it again.
    auto add = [this](const char* name, const char* caption, const char* hint, QKeySequence key,
                      auto command) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        if (hint) action->setStatusTip(hint), action->setToolTip(hint);
        if (!key.isEmpty()) action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        return action;
    };
    add("Copy1", "&Copy", "Copy plot to clipboard", QKeySequence("Ctrl+C"), &TPlotter::copy_plot);
    remove_action_ = add("Remove1", "&Remove", "Remove vector from plot", QKeySequence(Qt::Key_Delete),
                         &TPlotter::remove_selected);
    add("Clear1", "C&lear", nullptr, QKeySequence(), &TPlotter::clear_plot);
    add("Replot1", "&Replot", nullptr, QKeySequence("Ctrl+R"), &TPlotter::replot);
}

TPlotter::~TPlotter() {
    // Calls stop_preview on the listed vectors, so they must still exist; those already freed have
    // to be dropped through forget_vectors_unless beforehand.
    list_.clear();
}

// Gives nullptr when no action carries that name.
QAction* TPlotter::menu_action(const char* name) const {
    return findChild<QAction*>(name);
}

QString TPlotter::status_text() const {
    return status_->currentMessage();
}

void TPlotter::set_status(const std::string& text) {
    if (text.empty())
        status_->clearMessage();
    else
        status_->showMessage(QString::fromStdString(text));
}

void TPlotter::add_vector_to_plot(TVector* vector) {
    show();
    raise();
    // A null vector just brings the window to the front.
    if (!vector) return;
    list_.add(*vector);
    rebuild_legend();
    request_paint();
}

void TPlotter::remove_vector_from_plot(const std::string& name) {
    if (drawing_ && drawing_->get_name() == name) drawing_->stop_preview();
    if (!list_.remove(name)) return;
    rebuild_legend();
    request_paint();
}

void TPlotter::replot() {
    rebuild_legend();
    request_paint();
}

void TPlotter::clear_plot() {
    list_.clear();
    rebuild_legend();
    request_paint();
}

void TPlotter::forget_vectors_unless(const std::function<bool(const TVector*)>& exists) {
    const int before = list_.count();
    list_.forget_unless(exists);
    // forget_unless reports nothing, so the count tells whether an entry went; an unchanged plot
    // is not drawn again.
    if (list_.count() == before) return;
    rebuild_legend();
    request_paint();
}

void TPlotter::remove_selected() {
    // Legend rows equal list positions because rebuild_legend adds one item per element in list
    // order.
    std::vector<int> rows;
    for (const QListWidgetItem* item : legend_->selectedItems())
        rows.push_back(legend_->row(item));
    if (drawing_) drawing_->stop_preview();
    list_.remove_at(rows);
    rebuild_legend();
    request_paint();
}

void TPlotter::rebuild_legend() {
    legend_->clear();
    const qreal ratio = devicePixelRatioF();
    for (TVector* vector : list_.elements()) {
        // The legend passed as parent takes the item in at its end and owns it.
        auto* item = new QListWidgetItem(QIcon(vector_picture(*vector, 32, ratio)),
                                         QString::fromStdString(vector->get_name()), legend_);
        item->setToolTip(item->text());
    }
}

void TPlotter::legend_menu(const QPoint& at) {
    // A disabled action ignores its shortcut too, so Remove is greyed out for the time of the
    // pop-up and enabled again once exec returns; otherwise Delete would stay dead after a menu
    // opened without a selection.
    remove_action_->setEnabled(!legend_->selectedItems().isEmpty());
    QMenu menu(this);
    menu.addAction(menu_action("Copy1"));
    menu.addAction(remove_action_);
    menu.addAction(menu_action("Clear1"));
    menu.addSeparator();
    menu.addAction(menu_action("Replot1"));
    menu.exec(legend_->viewport()->mapToGlobal(at));
    remove_action_->setEnabled(true);
}

void TPlotter::request_paint() {
    if (painting_) {
        // The picture being drawn no longer fits: end it early and start again.
        paint_again_ = true;
        if (drawing_) drawing_->stop_preview();
        return;
    }
    // Several requests within one turn, such as a resize and an added vector, share one drawing.
    if (paint_requested_) return;
    paint_requested_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared even when the window is hidden, since a flag left standing would turn away later
        // requests for good.
        paint_requested_ = false;
        if (isVisible()) paint_plot();
    });
}

void TPlotter::paint_plot() {
    // An event handled during a drawing can call this again; the outer call is left to finish, as
    // a second one would replace the picture being drawn into.
    if (painting_) return;
    painting_ = true;
    TOther_Input_Hold hold(*this);
    do {
        paint_again_ = false;
        const QSize size = area_->size();
        picture_ = QImage(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
        picture_.fill(Qt::white);
        // The new picture holds nothing finished yet, so paint_area shows plain white until a
        // column or a whole vector is done.
        readable_width_ = 0;
        flushed_width_ = 0;
        {
            // The canvas points into picture_'s memory, so it must end with this pass: the next
            // pass replaces the image.
            TPlot_Canvas canvas(picture_, [this](int x) { column_finished(x); });
            // Copied: removing an entry while a map breathes must not pull the list from under us.
            const std::vector<TVector*> elements = list_.elements();
            for (TVector* vector : elements) {
                if (paint_again_) break;
                // An earlier vector's drawing may have let this one be removed, or even freed.
                // Comparing the pointer with the live list settles that before the vector is
                // touched.
                if (std::find(list_.elements().begin(), list_.elements().end(), vector) ==
                    list_.elements().end())
                    continue;
                vector->stop_preview();
                drawing_ = vector;
                // A vector that fails shows its message, and the ones after it are still drawn.
                try {
                    vector->draw(canvas, vector->get_colour(), 0, 0, picture_.width() - 1,
                                 picture_.height() - 1);
                } catch (const std::exception& error) {
                    show_message(error.what());
                }
                drawing_ = nullptr;
                // From here on the full width counts as readable, so that vectors drawn later
                // appear on top of what is already shown.
                readable_width_ = picture_.width();
            }
        }
        // An empty list never reaches the assignment in the loop, and its white picture must be
        // readable as well.
        readable_width_ = picture_.width();
        area_->update();
        // painting_ is still set here, so a request that comes in with these events sets
        // paint_again_ and is picked up by the loop condition.
        process_events();
    } while (paint_again_ && isVisible());
    painting_ = false;
    if (clear_status_after_paint_) {
        clear_status_after_paint_ = false;
        set_status({});
    }
}

// A report for column x vouches for the columns to its left too: x = 9 makes the first ten
// readable.
void TPlotter::column_finished(int x) {
    readable_width_ = std::max(readable_width_, x + 1);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A report within 15 ms of the last flush only widens the readable part, and a later flush
    // catches up: with 40 columns flushed and 55 readable, the strip starts at 40 and is 15 wide.
    // Once the full width is reached the flush is not held back, or the last columns would stay
    // unseen.
    if (now - last_flush_ms_ < flush_interval_ms && readable_width_ < picture_.width()) return;
    last_flush_ms_ = now;
    area_->update(QRect(flushed_width_, 0, readable_width_ - flushed_width_, picture_.height()));
    flushed_width_ = readable_width_;
}

void TPlotter::paint_area(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, Qt::white);
    // Limits the copy to finished columns inside the exposed area. Source and target are the same
    // rectangle, so picture and widget pixels match one to one.
    const QRect readable = QRect(0, 0, readable_width_, picture_.height()) & exposed;
    if (!readable.isEmpty()) painter.drawImage(readable, picture_, readable);
    if (!selection_.selecting()) return;
    const TPixel_Rect r = selection_.rect();
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Inverting, so that the rectangle shows over every colour of the map.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.drawRect(QRect(QPoint(r.start.x, r.start.y), QPoint(r.end.x, r.end.y)).normalized());
}

void TPlotter::selection_press(TPixel_Point at) {
    // The answer can be ignored: after a refused press, selecting() stays false and the moves and
    // the release that follow do nothing.
    selection_.press(at, painting_, list_.has_zoomable());
}

void TPlotter::selection_move(TPixel_Point to) {
    const std::optional<TPixel_Rect> previous = selection_.move(to);
    if (!previous) return;
    // The corners are unordered, hence normalized. The extra pixel on each side takes in the
    // outline, so that no trace of the old rectangle stays behind.
    auto bounds = [](const TPixel_Rect& r) {
        return QRect(QPoint(r.start.x, r.start.y), QPoint(r.end.x, r.end.y))
            .normalized()
            .adjusted(-1, -1, 1, 1);
    };
    area_->update(bounds(*previous));
    area_->update(bounds(selection_.rect()));
    set_status(selecting_text(selection_.rect()));
}

void TPlotter::selection_release(bool shift) {
    if (!selection_.selecting()) return;
    if (!shift) set_status(recalculating_text);
    const TPixel_Rect rect = selection_.rect();
    const std::optional<TZoom_Fractions> fractions =
        selection_.release(shift, area_->width(), area_->height());
    // The selection has ended, so repainting this part removes the dashed outline.
    area_->update(QRect(QPoint(rect.start.x, rect.start.y), QPoint(rect.end.x, rect.end.y))
                      .normalized()
                      .adjusted(-1, -1, 1, 1));
    bool zoomed = false;
    if (fractions) {
        for (TVector* vector : list_.elements()) {
            if (!vector->can_zoom()) continue;
            // A map whose zoom fails shows its message and does not count as zoomed; if none
            // succeeds, the present picture stays and just the status text is cleared.
            try {
                const auto area =
                    vector->zoom(fractions->fx1, fractions->fy1, fractions->fx2, fractions->fy2);
                vector->mark_changed();
                zoomed = true;
                set_status(new_area_text(area));
                post_message(msg_vectors_changed);
            } catch (const std::exception& error) {
                show_message(error.what());
            }
        }
    }
    if (!zoomed) {
        set_status({});
        return;
    }
    rebuild_legend();
    // Drawn at the next turn of the event loop, together with the replot that the main window asks
    // for when it hears that vectors changed; the status text goes once the new picture is there.
    clear_status_after_paint_ = true;
    request_paint();
}

void TPlotter::copy_plot() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Gives the cursor back on whichever way the function is left, an exception included.
    struct TRestore {
        ~TRestore() { QGuiApplication::restoreOverrideCursor(); }
    } restore;
    // A repaint that is under way finishes first.
    QElapsedTimer waited;
    waited.start();
    // Handles events for about 100 ms, in slices of up to 10 ms. A scheduled paint_plot that
    // starts in here runs to its end before processEvents returns, even if that takes longer.
    while (waited.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Leaves out columns on the right that are not finished.
    QApplication::clipboard()->setImage(picture_.copy(0, 0, readable_width_, picture_.height()));
}

void TPlotter::closeEvent(QCloseEvent* event) {
    post_message(msg_plotter_closed);
    // In the middle of a drawing this stops the current vector and asks for another pass, which
    // paint_plot's isVisible test refuses once the window is hidden.
    clear_plot();
    QWidget::closeEvent(event);
}
