#include "HiRes_Timer.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <system_error>

namespace {

const char* const unable_to_create_timer = "Unable to create a timer";

// Best effort: a desktop user is usually not allowed real-time scheduling, and that is fine.
void tune_timer_thread() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param parameter{};
    parameter.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameter);
}

} // namespace

THiResTimer::~THiResTimer() { set_enabled(false); }

void THiResTimer::join_finished_thread() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void THiResTimer::set_enabled(bool on) {
    if (on == enabled_) {
        if (!on) join_finished_thread();
        return;
    }
    if (!on) {
        {
            std::lock_guard lock(mutex_);
            stop_requested_ = true;
            enabled_ = false;
        }
        wake_.notify_all();
        // From inside a firing the thread ends by itself once the handler returns.
        join_finished_thread();
        return;
    }
    join_finished_thread();
    stop_requested_ = false;
    enabled_ = true;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        enabled_ = false;
        throw EHiResTimer(unable_to_create_timer);
    }
}

void THiResTimer::run() {
    tune_timer_thread();
    const auto period = std::chrono::milliseconds(period_ms_);
    auto deadline = std::chrono::steady_clock::now() + period;
    std::unique_lock lock(mutex_);
    while (!stop_requested_) {
        if (wake_.wait_until(lock, deadline, [this] { return stop_requested_.load(); })) break;
        lock.unlock();
        if (on_timer_) on_timer_();
        lock.lock();
        deadline += period;
    }
}
