/*
 * Calls a handler periodically on a thread of its own, which sleeps in poll on a kernel timer and
 * on an event descriptor that wakes it to stop. set_enabled creates both descriptors and the
 * thread, and takes them down in the order stop flag, wake-up, join, close. A handler may switch
 * the timer off itself; the join and the close then wait for a later call from another thread.
 */
#include "HiRes_Timer.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <system_error>
#include <unistd.h>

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

THiResTimer::~THiResTimer() {
    set_enabled(false);
    join_finished_thread();
}

void THiResTimer::join_finished_thread() {
    // A thread cannot join itself, and run() still needs the descriptors until the handler has
    // returned.
    if (thread_.get_id() == std::this_thread::get_id()) return;
    if (thread_.joinable()) thread_.join();
    close_descriptors();
}

void THiResTimer::close_descriptors() {
    for (int* fd : {&timer_fd_, &wake_fd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void THiResTimer::set_enabled(bool on) {
    if (on == enabled_) {
        // Finishes a stop that was requested from inside a firing.
        if (!on) join_finished_thread();
        return;
    }
    if (!on) {
        stop_requested_ = true;
        enabled_ = false;
        std::uint64_t one = 1;
        // poll waits without a timeout, so without this write the thread would notice the flag
        // only at the next tick.
        if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof one);
        // From inside a firing the thread ends by itself once the handler returns.
        join_finished_thread();
        return;
    }
    join_finished_thread();
    // The kernel keeps the periodic deadlines absolute on the monotonic clock, so nothing drifts.
    timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_CLOEXEC);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    itimerspec schedule{};
    schedule.it_interval.tv_sec = period_ms_ / 1000;
    schedule.it_interval.tv_nsec = (period_ms_ % 1000) * 1000000L;
    schedule.it_value = now;
    schedule.it_value.tv_sec += schedule.it_interval.tv_sec;
    schedule.it_value.tv_nsec += schedule.it_interval.tv_nsec;
    // The kernel refuses nanoseconds of a full second or more. 0.7 s plus a period of 500 ms
    // becomes one second more and 200000000 ns.
    if (schedule.it_value.tv_nsec >= 1000000000L) {
        schedule.it_value.tv_nsec -= 1000000000L;
        ++schedule.it_value.tv_sec;
    }
    if (timer_fd_ < 0 || wake_fd_ < 0 || period_ms_ <= 0 ||
        timerfd_settime(timer_fd_, TFD_TIMER_ABSTIME, &schedule, nullptr) != 0) {
        close_descriptors();
        throw EHiResTimer(unable_to_create_timer);
    }
    first_deadline_ns_ = static_cast<std::int64_t>(schedule.it_value.tv_sec) * 1000000000 + schedule.it_value.tv_nsec;
    // Cleared before the thread starts, or run() would see the last stop and leave at once.
    stop_requested_ = false;
    enabled_ = true;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        enabled_ = false;
        close_descriptors();
        throw EHiResTimer(unable_to_create_timer);
    }
}

void THiResTimer::run() {
    tune_timer_thread();
    const int timer_fd = timer_fd_;
    pollfd waits[2] = {{timer_fd, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    while (!stop_requested_) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Checked before the tick, so a stop wins when both descriptors are ready.
        if (stop_requested_ || (waits[1].revents & POLLIN)) break;
        std::uint64_t expirations = 0;
        // The read also clears the expirations; without it poll would return again at once.
        if (::read(timer_fd, &expirations, sizeof expirations) != sizeof expirations) continue;
        // One firing per wake-up: after a stall the piece goes on from where it was rather than racing.
        if (on_timer_) on_timer_();
    }
}
