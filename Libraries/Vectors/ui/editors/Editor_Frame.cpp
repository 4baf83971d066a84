/*
 * Runs the modal dialog that the editors derive from, together with its optional preview. A button
 * ends it through done with a result code, which run returns. A preview runs inside the click
 * handler itself: it clears the box image, lets pending events through, then calls the family's
 * draw_preview on a canvas over that image while a timer repaints the box. running_ and
 * stop_requested_ link that handler to the clicks and key presses that arrive before it has
 * returned.
 */
#include "Editor_Frame.h"

#include "Qt_Canvas.h"
#include "User_Interface.h"
#include "Vector.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const char* const preview_text = "&Preview";
const char* const stop_text = "Sto&p";

// How often a running preview shows how far it got.
constexpr int repaint_interval_ms = 50;

} // namespace

TPreview_Box::TPreview_Box(QSize size, QWidget* parent) : QWidget(parent) {
    setObjectName("Preview");
    setFixedSize(size);
    // Qt then does not erase the background, so paintEvent has to cover the whole rectangle, as
    // both of its branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& TPreview_Box::new_image() {
    // Drawn in logical pixels and scaled up on dense screens: a point cloud of one-pixel dots would
    // fade to half its size otherwise.
    image_ = QImage(size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels until it is filled.
    image_.fill(Qt::white);
    return image_;
}

void TPreview_Box::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::white);
    } else {
        painter.drawImage(rect(), image_);
    }
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the adjustment its right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TVector_Editor_Frame::TVector_Editor_Frame(TVector& vector, const QString& caption,
                                           const TEditor_Buttons& buttons, QWidget* parent)
    : QDialog(parent), vector_(vector) {
    setWindowTitle(caption);
    setModal(true);
    fields_ = new QWidget(this);
    fields_->setObjectName("Fields");

    auto* top = new QHBoxLayout;
    top->addWidget(fields_, 1);
    if (buttons.preview) {
        box_ = new TPreview_Box(buttons.preview_size, this);
        top->addWidget(box_, 0, Qt::AlignTop);
    }

    auto* row = new QHBoxLayout;
    if (buttons.preview) {
        preview_ = new QPushButton(preview_text, this);
        preview_->setObjectName("Button_Preview");
        // Without this a focused push button in a dialog takes over the Enter key from OK.
        preview_->setAutoDefault(false);
        row->addWidget(preview_);
        connect(preview_, &QPushButton::clicked, this, &TVector_Editor_Frame::preview_clicked);
        repaint_ = new QTimer(this);
        repaint_->setInterval(repaint_interval_ms);
        connect(repaint_, &QTimer::timeout, box_, qOverload<>(&QWidget::update));
    }
    row->addStretch(1);
    ok_ = new QPushButton(buttons.ok_text, this);
    ok_->setObjectName("Button_OK");
    ok_->setDefault(true);
    row->addWidget(ok_);
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (may_close()) done(edit_ok);
    });
    if (buttons.reset) {
        reset_ = new QPushButton("&Reset", this);
        reset_->setObjectName("Button_Reset");
        reset_->setAutoDefault(false);
        row->addWidget(reset_);
        connect(reset_, &QPushButton::clicked, this, [this] { done(edit_reset); });
    }
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("Button_Cancel");
    cancel_->setAutoDefault(false);
    row->addWidget(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &TVector_Editor_Frame::reject);

    auto* whole = new QVBoxLayout(this);
    whole->addLayout(top, 1);
    whole->addLayout(row);
}

int TVector_Editor_Frame::run() {
    return exec();
}

// Cancel, Escape and closing the window all arrive here, so this one test covers them during a
// preview.
void TVector_Editor_Frame::reject() {
    if (running_) {
        stop_running_preview();
        return;
    }
    done(edit_cancel);
}

void TVector_Editor_Frame::draw_preview(TCanvas&) {}

void TVector_Editor_Frame::set_buttons_enabled(bool on) {
    // reset_ is null for editors without a Reset button.
    for (QPushButton* button : {ok_, reset_, cancel_})
        if (button) button->setEnabled(on);
}

void TVector_Editor_Frame::preview_clicked() {
    // A second click can only find running_ set while the first call is still on the stack, so it
    // requests the stop and leaves the cleanup to that call.
    if (running_) {
        stop_running_preview();
        return;
    }
    running_ = true;
    stop_requested_ = false;
    preview_->setText(stop_text);
    set_buttons_enabled(false);
    QImage& image = box_->new_image();
    box_->update();
    // Shows the white box and the Stop caption before drawing begins; a click handled here may
    // already set stop_requested_.
    process_events();
    repaint_->start();
    // The buttons come back however the drawing ends.
    struct TFinish {
        TVector_Editor_Frame& frame;
        ~TFinish() {
            frame.repaint_->stop();
            frame.box_->update();
            frame.running_ = false;
            frame.preview_->setText(preview_text);
            frame.set_buttons_enabled(true);
        }
    } finish{*this};
    // A stop that came while the box was cleared ends the preview before it draws.
    if (stop_requested_) return;
    // Declared after finish, the canvas is destroyed before the cleanup runs, also when
    // draw_preview throws.
    TQt_Canvas canvas(image);
    draw_preview(canvas);
}

void TVector_Editor_Frame::stop_running_preview() {
    // The drawing ends at its next point and then finishes the preview.
    stop_requested_ = true;
    // The flag covers a stop before drawing has begun, this call one that comes during it.
    vector_.stop_preview();
}

QWidget* editor_parent() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return nullptr;
}
