#pragma once
// Start-up timing for benchmarks: prints when each window is first on screen and quits once the
// window that matters has been painted. The minimal window the start-up is compared with reports
// through the same class, so both sides are timed alike.
#include <QObject>
#include <QSet>
#include <QString>
#include <cstdio>

class QTimer;

class TFirst_Paint_Report : public QObject {
public:
    // last_window: the object name of the window whose first paint ends the run. Lines go to out as
    // "NAME NANOSECONDS" on the steady (monotonic) clock, the same clock a launcher reads.
    TFirst_Paint_Report(QString last_window, std::FILE* out = stdout);

    static long long now_ns();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void painted(const QString& window);

    QString last_window_;
    std::FILE* out_;
    QSet<QString> reported_;
    QTimer* quit_ = nullptr;
};
