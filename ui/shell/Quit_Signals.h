#pragma once
// SIGTERM and SIGHUP (a logout, a closed terminal) end the windowed program without questions but
// cleanly. The signal handler only wakes the UI thread through a pipe; the quit runs there, in its own
// time, so it may stop the player and close windows.
#include <QObject>
#include <functional>

class QSocketNotifier;

class TQuit_Signals : public QObject {
public:
    // One object at a time; it restores the previous handlers when it goes.
    explicit TQuit_Signals(std::function<void(int signal)> quit, QObject* parent = nullptr);
    ~TQuit_Signals() override;
    TQuit_Signals(const TQuit_Signals&) = delete;
    TQuit_Signals& operator=(const TQuit_Signals&) = delete;

private:
    void woken();

    std::function<void(int)> quit_;
    QSocketNotifier* notifier_ = nullptr;
};
