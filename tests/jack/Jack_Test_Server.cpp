/*
 * Runs a private jackd for a test and records the MIDI events that reach the test's own JACK
 * clients. The server's constructor puts a fresh server name into the environment, and clients
 * opened later in this process find the server through it, so the server has to be built before
 * the receivers. A receiver's process callback runs on a JACK thread and fills a fixed store,
 * while the test thread polls an atomic count and copies out the finished entries.
 */
#include "Jack_Test_Server.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/midiport.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

void quiet(const char*) {}

// Returns null when no server answers. The silent handlers keep the expected failures of the
// start-up polling out of the test output, and JackNoStartServer keeps libjack from launching a
// server of its own.
jack_client_t* try_client(const char* name) {
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    return jack_client_open(name, JackNoStartServer, nullptr);
}

} // namespace

TJack_Test_Server::TJack_Test_Server(int period_frames, int sample_rate) {
    static int serial = 0;
    // The process id separates test programs running side by side, the serial number servers
    // within one program: the second server of process 4711 is velutone_gtest_4711_2.
    std::string name = "velutone_gtest_" + std::to_string(::getpid()) + "_" + std::to_string(++serial);
    ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    std::string period = std::to_string(period_frames), rate = std::to_string(sample_rate);
    const char* argv[] = {"jackd", "-n",         name.c_str(), "-d",           "dummy",
                          "-r",    rate.c_str(), "-p",         period.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno. On failure pid_ keeps its
    // -1, so running() is false and stop() does nothing.
    int failed = posix_spawnp(&pid, "jackd", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        ADD_FAILURE() << "jackd is not installed (Debian package jackd2)";
        return;
    }
    pid_ = pid;
    // A started process is not yet a server that accepts clients, so a probe client is tried up to
    // 100 times with 50 ms pauses, about five seconds of waiting in all.
    for (int i = 0; i < 100; ++i) {
        if (jack_client_t* probe = try_client("probe")) {
            jack_client_close(probe);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the JACK server did not start";
    stop();
}

void TJack_Test_Server::stop() {
    // Lets the destructor follow an explicit stop(). It also keeps -1 away from kill, which would
    // take it as every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Waiting for the child to exit leaves no zombie behind and means that the process has ended
    // before a test goes on.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

// The store gets its full 65536 entries here, so the realtime callback never has to allocate. If
// the client can't be opened, client_ stays null and opened() reports it.
TJack_Receiver::TJack_Receiver(const std::string& client_name) : name_(client_name), storage_(1 << 16) {
    client_ = try_client(client_name.c_str());
    if (!client_) return;
    input_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // JACK wants the callbacks set before the client is activated; from then on process may run at
    // any moment.
    jack_set_process_callback(client_, &TJack_Receiver::process, this);
    jack_on_shutdown(
        client_, [](void* self) { static_cast<TJack_Receiver*>(self)->server_gone_ = true; }, this);
    if (!input_ || jack_activate(client_) != 0) close();
}

void TJack_Receiver::close() {
    // libjack may crash closing a client of a server that has gone; such a client is left behind.
    if (client_ && !server_gone_) jack_client_close(client_);
    client_ = nullptr;
}

int TJack_Receiver::process(jack_nframes_t frames, void* self) {
    auto& receiver = *static_cast<TJack_Receiver*>(self);
    void* buffer = jack_port_get_buffer(receiver.input_, frames);
    // An event's time is an offset into the current cycle. With a cycle starting at frame 4096, an
    // event at offset 100 is kept as frame 4196.
    const std::uint64_t cycle_start = jack_last_frame_time(receiver.client_);
    const std::uint32_t events = jack_midi_get_event_count(buffer);
    for (std::uint32_t i = 0; i < events; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) continue;
        std::size_t slot = receiver.count_.load();
        // A full store drops further events; those already kept are not overwritten.
        if (slot >= receiver.storage_.size()) return 0;
        TReceived_Event& kept = receiver.storage_[slot];
        kept.frame = cycle_start + event.time;
        // Longer messages are cut to three bytes and shorter ones padded with zeros, so a two-byte
        // message has size 2 and bytes[2] = 0.
        kept.size = std::min<std::size_t>(event.size, 3);
        for (std::size_t b = 0; b < 3; ++b)
            kept.bytes[b] = b < kept.size ? event.buffer[b] : 0;
        // Raised only after the entry is complete: a reader that sees a count of n can read n
        // finished entries without a lock.
        receiver.count_.store(slot + 1);
    }
    return 0;
}

std::vector<TReceived_Event> TJack_Receiver::received() const {
    return {storage_.begin(), storage_.begin() + static_cast<long>(count_.load())};
}

// Polls for at most 300 times 10 ms, about three seconds. The last load decides, so an event
// arriving during the final sleep still counts.
bool TJack_Receiver::wait_for(std::size_t count) const {
    for (int i = 0; i < 300 && count_.load() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return count_.load() >= count;
}

void settle() {
    // At 48 kHz a period of 256 frames takes 5.3 ms, so this spans about 28 periods.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// Reads both clocks back to back to find the distance between them, then converts to JACK's
// microseconds. If the monotonic clock shows 5 s while JACK shows 4 s, the offset is 1 s and a
// monotonic 5.05 s becomes 4,050,000 µs. The client must still be open.
std::uint64_t TJack_Receiver::frame_at(std::int64_t monotonic_ns) const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t offset_ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec -
                                   static_cast<std::int64_t>(jack_get_time()) * 1000;
    return jack_time_to_frames(client_, static_cast<jack_time_t>((monotonic_ns - offset_ns) / 1000));
}
