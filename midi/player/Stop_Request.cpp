/*
 * Turns a signal into a wake-up of the event loop: the handler stores the signal's number and
 * writes a byte to a pipe, and take() empties the pipe and hands the number over. There is one
 * slot, so a later signal replaces one not yet taken.
 */
#include "Stop_Request.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> waiting_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void on_stop_signal(int signal_number) {
    TStop_Request::instance().request(signal_number);
}

} // namespace

TStop_Request& TStop_Request::instance() {
    static TStop_Request request;
    return request;
}

TStop_Request::TStop_Request() {
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and the reading loop in
    // take() ends once the pipe is empty.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
}

void TStop_Request::catch_signals(std::initializer_list<int> signal_numbers) {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : signal_numbers)
        sigaction(signal_number, &action, nullptr);
}

void TStop_Request::request(int signal_number) noexcept {
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int saved_errno = errno;
    waiting_signal.store(signal_number);
    const char byte = 1;
    // A full pipe already says that a request waits.
    if (pipe_[1] >= 0) (void)!::write(pipe_[1], &byte, 1);
    errno = saved_errno;
}

int TStop_Request::take() noexcept {
    char drain[64];
    if (pipe_[0] >= 0)
        while (::read(pipe_[0], drain, sizeof drain) > 0) {
        }
    // Emptied first, taken second: a signal arriving in between leaves at worst a spare byte and a
    // wake-up that finds 0. The other way round its byte could be lost.
    return waiting_signal.exchange(0);
}
