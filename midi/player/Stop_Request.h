#pragma once
// Lets a signal (the terminal closed, a logout) stop the music the way Stop does. A signal handler may
// only do async-signal-safe work, so the handler sets a flag and writes a byte to a pipe; the program's
// event loop watches wake_fd() (a socket notifier in the window, a poll in the command-line player) and
// calls take(), then stops the player on its own thread.
#include <initializer_list>

class TStop_Request {
public:
    // The one request of the process (signal handlers have no other way to find it).
    static TStop_Request& instance();

    // UI thread, once: routes these signals to request(); they no longer end the process by themselves.
    void catch_signals(std::initializer_list<int> signal_numbers);
    // Any thread or a signal handler: async-signal-safe.
    void request(int signal_number) noexcept;
    // Readable while a request waits.
    int wake_fd() const { return pipe_[0]; }
    // UI thread: the signal of the waiting request (0 when none asked), and forgets it.
    int take() noexcept;

    TStop_Request(const TStop_Request&) = delete;
    TStop_Request& operator=(const TStop_Request&) = delete;

private:
    TStop_Request();
    int pipe_[2] = {-1, -1};
};
