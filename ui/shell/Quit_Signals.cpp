/*
 * Turns SIGTERM and SIGHUP into an ordinary call on the Qt event loop. The handler writes the
 * signal number into a non-blocking pipe, a socket notifier sees the pipe become readable, and
 * woken empties it and calls quit once. Pipe and previous handlers are file-wide state.
 */
#include "Quit_Signals.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> quit_signals = {SIGTERM, SIGHUP};
int wake_pipe[2] = {-1, -1};
std::array<struct sigaction, 2> previous{};

// Signal context: only async-signal-safe calls.
extern "C" void on_quit_signal(int signal) {
    const int saved = errno;
    const char number = static_cast<char>(signal);
    [[maybe_unused]] ssize_t written = ::write(wake_pipe[1], &number, 1);
    errno = saved;
}

} // namespace

TQuit_Signals::TQuit_Signals(std::function<void(int)> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
    // Without a pipe no handler is installed, and notifier_ stays null to tell the destructor so.
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { woken(); });
    struct sigaction action {};
    action.sa_handler = on_quit_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < quit_signals.size(); ++i)
        sigaction(quit_signals[i], &action, &previous[i]);
}

TQuit_Signals::~TQuit_Signals() {
    if (!notifier_) return;
    // Handlers are restored before the pipe closes, so none writes to a closed descriptor.
    for (size_t i = 0; i < quit_signals.size(); ++i)
        sigaction(quit_signals[i], &previous[i], nullptr);
    delete notifier_;
    ::close(wake_pipe[0]);
    ::close(wake_pipe[1]);
    wake_pipe[0] = wake_pipe[1] = -1;
}

void TQuit_Signals::woken() {
    char number = 0;
    bool any = false;
    int signal = 0;
    // Several waiting signals become one quit, with the last number read.
    while (::read(wake_pipe[0], &number, 1) == 1) {
        any = true;
        signal = number;
    }
    if (any && quit_) quit_(signal);
}
