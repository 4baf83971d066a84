#pragma once
// One of the four buttons under the channel list that show and take the bindings of the current
// channel's aspects: a press picks the aspect, a drag of more than five pixels carries its vector to
// another button (moving the binding, or copying it with Ctrl), a drop binds, another mouse button
// opens the list of vectors, and a plain click opens the aspect's editor.
#include <QIcon>
#include <QPoint>
#include <QToolButton>

class TAspect_Button;
class TVector;

// A vector's picture as the aspect buttons and drags show it, sharp at the device pixel ratio.
QIcon vector_icon(TVector& vector, qreal device_pixel_ratio);

// The window behind the buttons.
class TAspect_Button_Owner {
public:
    virtual ~TAspect_Button_Owner() = default;
    virtual void aspect_pressed(int aspect, bool ctrl) = 0;
    virtual void aspect_menu(int aspect, const QPoint& global_position) = 0;
    // The pointer has left the press point: the owner runs the drag.
    virtual void aspect_drag(TAspect_Button& button, int aspect, bool ctrl) = 0;
    virtual void aspect_click(int aspect) = 0;
    // Whether a drag with this payload may drop here; the aspect becomes the current one if so.
    virtual bool aspect_drag_over(int aspect, const class QMimeData* data) = 0;
    // The payload names the vector; the owner looks it up, so a drop never binds a stale one.
    virtual void aspect_drop(int aspect, const class QMimeData* data) = 0;
};

class TAspect_Button : public QToolButton {
public:
    // How far the pointer may move from the press point before a drag starts.
    static constexpr int drag_threshold = 5;

    TAspect_Button(int aspect, TAspect_Button_Owner& owner, QWidget* parent = nullptr);
    int aspect() const { return aspect_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int aspect_;
    TAspect_Button_Owner& owner_;
    QPoint press_point_;
    bool may_drag_ = false;
    bool pressed_ = false;
    bool ctrl_ = false;
};
