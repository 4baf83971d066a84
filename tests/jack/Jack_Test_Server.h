#pragma once
// Real JACK MIDI ports for tests without a sound card: a JACK server on the dummy driver, private to the
// test process, and receiving clients that keep what arrives with its frame time.
#include <atomic>
#include <cstdint>
#include <jack/jack.h>
#include <string>
#include <sys/types.h>
#include <vector>

class TJack_Test_Server {
public:
    // Starts jackd and waits until clients can connect; the test fails when that does not happen.
    explicit TJack_Test_Server(int period_frames = 256, int sample_rate = 48000);
    ~TJack_Test_Server() { stop(); }
    TJack_Test_Server(const TJack_Test_Server&) = delete;
    TJack_Test_Server& operator=(const TJack_Test_Server&) = delete;

    bool running() const { return pid_ > 0; }
    void stop();

private:
    pid_t pid_ = -1;
};

struct TReceived_Event {
    std::uint64_t frame; // on the server's frame clock
    std::uint8_t bytes[3];
    std::size_t size;
};

class TJack_Receiver {
public:
    explicit TJack_Receiver(const std::string& client_name);
    ~TJack_Receiver() { close(); }
    TJack_Receiver(const TJack_Receiver&) = delete;
    TJack_Receiver& operator=(const TJack_Receiver&) = delete;

    std::string port_name() const { return name_ + ":in"; }
    bool opened() const { return client_ != nullptr; }
    void close();
    std::vector<TReceived_Event> received() const;
    // The frame of the server's clock at a time of the monotonic clock.
    std::uint64_t frame_at(std::int64_t monotonic_ns) const;
    // Waits (up to a few seconds) until at least count events arrived.
    bool wait_for(std::size_t count) const;

private:
    static int process(jack_nframes_t frames, void* self);
    std::string name_;
    jack_client_t* client_ = nullptr;
    jack_port_t* input_ = nullptr;
    std::vector<TReceived_Event> storage_;
    std::atomic<std::size_t> count_{0};
    std::atomic<bool> server_gone_{false};
};

// Lets several audio periods pass, so that the server has seen what happened.
void settle();
