#pragma once
// A periodic timer on its own thread. Firings are kept on absolute deadlines of the monotonic clock, so
// that no error accumulates over a long piece; the thread asks for the smallest timer slack and for
// real-time scheduling where the system allows it.
#include "Exceptions.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

VELUTONE_EXCEPTION(EHiResTimer, Exception);

class THiResTimer {
public:
    THiResTimer() = default;
    ~THiResTimer();
    THiResTimer(const THiResTimer&) = delete;
    THiResTimer& operator=(const THiResTimer&) = delete;

    // UI thread, timer off: the handler runs on the timer's thread at every firing.
    void set_on_timer(std::function<void()> handler) { on_timer_ = std::move(handler); }
    void set_period(int milliseconds) { period_ms_ = milliseconds; }
    int period() const { return period_ms_; }
    int resolution() const { return resolution_ms_; }
    bool enabled() const { return enabled_; }
    // When the first firing after the last switch-on was due, in nanoseconds of the monotonic clock;
    // firing k after it is due k periods later.
    std::int64_t first_deadline_ns() const { return first_deadline_ns_; }
    // On: starts the thread (EHiResTimer "Unable to create a timer" when it cannot run). Off: waits for
    // a firing in progress, except when called from inside that firing.
    void set_enabled(bool on);

private:
    void run();
    void join_finished_thread();
    void close_descriptors();

    std::function<void()> on_timer_;
    int period_ms_ = 500;
    int resolution_ms_ = 2;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> stop_requested_{false};
    std::thread thread_;
    // The run's periodic timer and the descriptor written to wake it when it is switched off; closed
    // only once the thread has been joined.
    std::int64_t first_deadline_ns_ = 0;
    int timer_fd_ = -1;
    int wake_fd_ = -1;
};
