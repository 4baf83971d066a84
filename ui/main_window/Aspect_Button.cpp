/*
 * Turns mouse and drag events into calls on the owner, which decides what they do to the vectors.
 * A press sets may_drag_ and pressed_; a move past the threshold clears both and hands over to the
 * owner's drag; a release counts as a click only if both are still set.
 */
#include "Aspect_Button.h"

#include "Qt_Canvas.h"
#include "Vector.h"
#include "Vector_Info.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <cmath>

QIcon vector_icon(TVector& vector, qreal device_pixel_ratio) {
    // Above a ratio of 1 the picture is drawn anew at the finer resolution, since the vector's
    // ready icon would be scaled up and blurred. At 1 the ready icon is used if there is one.
    if (device_pixel_ratio > 1.0)
        return QIcon(vector_picture(vector, vector_info().icon_size, device_pixel_ratio));
    if (const TPixel_Canvas* icon = vector.get_icon()) return QIcon(canvas_pixmap(*icon));
    return QIcon(vector_picture(vector, vector_info().icon_size, 1.0));
}

TAspect_Button::TAspect_Button(int aspect, TAspect_Button_Owner& owner, QWidget* parent)
    : QToolButton(parent), aspect_(aspect), owner_(owner) {
    setAcceptDrops(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(32, 32));
    setMinimumSize(121, 36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TAspect_Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        owner_.aspect_menu(aspect_, event->globalPosition().toPoint() + QPoint(10, 10));
        event->accept();
        return;
    }
    press_point_ = event->position().toPoint();
    may_drag_ = true;
    pressed_ = true;
    ctrl_ = (event->modifiers() & Qt::ControlModifier) != 0;
    // The base class handlers aren't called, so the pressed look is set by hand, and QToolButton's
    // own clicked signal doesn't come from the mouse.
    setDown(true);
    owner_.aspect_pressed(aspect_, ctrl_);
    event->accept();
}

void TAspect_Button::mouseMoveEvent(QMouseEvent* event) {
    if (!may_drag_) return;
    QPoint delta = event->position().toPoint() - press_point_;
    // The distance is a straight line and must exceed the limit: a move by (3, 4) is exactly 5 and
    // still a click, (4, 4) is about 5.7 and a drag.
    if (std::hypot(delta.x(), delta.y()) <= drag_threshold) return;
    // One drag per press.
    may_drag_ = false;
    // The press is ended before the owner is called, so mouse events that arrive during the drag
    // find nothing to continue.
    pressed_ = false;
    setDown(false);
    owner_.aspect_drag(*this, aspect_, ctrl_);
}

void TAspect_Button::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setDown(false);
    const bool click = pressed_ && may_drag_ && rect().contains(event->position().toPoint());
    pressed_ = may_drag_ = false;
    if (click) owner_.aspect_click(aspect_);
}

void TAspect_Button::dragEnterEvent(QDragEnterEvent* event) {
    if (owner_.aspect_drag_over(aspect_, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TAspect_Button::dragMoveEvent(QDragMoveEvent* event) {
    if (owner_.aspect_drag_over(aspect_, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TAspect_Button::dropEvent(QDropEvent* event) {
    if (!owner_.aspect_drag_over(aspect_, event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    owner_.aspect_drop(aspect_, event->mimeData());
}
