#include "First_Paint_Report.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

TFirst_Paint_Report::TFirst_Paint_Report(QString last_window, std::FILE* out)
    : last_window_(std::move(last_window)), out_(out) {
    QCoreApplication::instance()->installEventFilter(this);
}

long long TFirst_Paint_Report::now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TFirst_Paint_Report::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow() || reported_.contains(widget->objectName())) return false;
    reported_.insert(widget->objectName());
    // The paint event arrives before the window draws itself; the queued call runs once the drawing
    // has been handed to the screen.
    QMetaObject::invokeMethod(
        this, [this, name = widget->objectName()] { painted(name); }, Qt::QueuedConnection);
    return false;
}

void TFirst_Paint_Report::painted(const QString& window) {
    std::fprintf(out_, "%s %lld\n", qPrintable(window.isEmpty() ? QString("unnamed") : window), now_ns());
    std::fflush(out_);
    if (window != last_window_ || quit_) return;
    // Asked again and again: an exit asked for while start-up still runs outside the main event loop
    // would be forgotten when the loop starts.
    quit_ = new QTimer(this);
    connect(quit_, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    quit_->start(0);
}
