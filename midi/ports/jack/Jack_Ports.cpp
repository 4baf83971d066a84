#include "Jack_Ports.h"

#include "Quiet_Standard_Error.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <thread>

const char* const jack_server_gone_text = "The JACK server has stopped";

namespace {

const char* const client_name = "Velutone";

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Room for the player's timer to be late: a message handed over this much after its firing's time
// still reaches the block it belongs to.
constexpr std::int64_t hand_over_margin_ns = 2000000;

// libjack prints every failed connection attempt; the program reports failures itself.
void quiet_jack_message(const char*) {}

jack_client_t* open_client(const char* name) {
    static const bool quiet = [] {
        jack_set_error_function(quiet_jack_message);
        jack_set_info_function(quiet_jack_message);
        return true;
    }();
    (void)quiet;
    TQuiet_Standard_Error silence;
    return jack_client_open(name, JackNoStartServer, nullptr);
}

size_t message_length(std::uint8_t status) {
    // Realtime bytes (clock, start, stop) stand alone; program change and channel pressure carry one byte.
    if (status >= 0xF8) return 1;
    if ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) return 2;
    return 3;
}

class TJack_Port : public TMIDI_Port {
public:
    explicit TJack_Port(std::string destination) : destination_(std::move(destination)) {}
    ~TJack_Port() override { release(); }
    std::string product_name() const override { return destination_; }

    void open() override {
        if (client_) return;
        client_ = open_client(client_name);
        if (!client_) throw EMIDI_Port_Error("No JACK server is running for the MIDI output " + destination_);
        server_gone_ = false;
        destination_gone_ = false;
        connected_ = false;
        queue_.clear();
        // The server's clock and the monotonic one run alike but may count from different origins.
        jack_clock_offset_ns_ = monotonic_ns() - static_cast<std::int64_t>(jack_get_time()) * 1000;
        sample_rate_ = jack_get_sample_rate(client_);
        latency_ns_ = static_cast<std::int64_t>(jack_get_buffer_size(client_) * 1e9 / sample_rate_) +
                      hand_over_margin_ns;
        output_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (!output_) fail("The MIDI output " + destination_ + " could not be opened");
        jack_set_process_callback(client_, &TJack_Port::process, this);
        jack_on_shutdown(client_, &TJack_Port::shutdown, this);
        if (jack_activate(client_) != 0) fail("The MIDI output " + destination_ + " could not be opened");
        if (jack_connect(client_, jack_port_name(output_), destination_.c_str()) != 0)
            fail("The MIDI output " + destination_ + " is not available");
        connected_ = true;
    }

    void close() override { release(); }

    bool is_open() const override { return client_ != nullptr; }

    // Timer thread, and the UI thread for all-notes-off and live program changes.
    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        send_at(status, data1, data2, TTimed_Queue::as_soon_as_possible);
    }

    void set_firing_clock(const TFiring_Clock& clock) override { queue_.set_clock(clock); }
    void drop_pending() override { queue_.clear(); }

    void send_at(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t firing) override {
        if (!client_) throw EMIDI_Port_Error("The MIDI output " + destination_ + " is not open");
        if (server_gone_) throw EMIDI_Port_Error(jack_server_gone_text);
        if (destination_gone_)
            throw EMIDI_Port_Error("The MIDI output " + destination_ + " has gone away or was disconnected");
        if (!queue_.push({status, data1, data2}, firing))
            throw EMIDI_Port_Error("The JACK server does not take the messages for " + destination_);
    }

private:
    void fail(const std::string& text) {
        release();
        throw EMIDI_Port_Error(text);
    }

    void release() {
        // After a shutdown libjack's close of a client can end the process (seen with a second client
        // of the same dead server); the dead client is left behind instead, a few bytes per lost server.
        if (client_ && !server_gone_) {
            // The end of a piece: the last notes and their silence are still on their way.
            for (int wait = 0; wait < 100 && !queue_.empty() && !server_gone_; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            jack_client_close(client_);
        }
        client_ = nullptr;
        output_ = nullptr;
    }

    // JACK's process thread.
    static int process(jack_nframes_t frames, void* self) {
        auto& port = *static_cast<TJack_Port*>(self);
        void* buffer = jack_port_get_buffer(port.output_, frames);
        jack_midi_clear_buffer(buffer);
        if (port.connected_ && jack_port_connected(port.output_) == 0) port.destination_gone_ = true;
        const jack_nframes_t cycle_start = jack_last_frame_time(port.client_);
        const std::int64_t block_start_ns =
            static_cast<std::int64_t>(jack_frames_to_time(port.client_, cycle_start)) * 1000 +
            port.jack_clock_offset_ns_;
        port.queue_.take_block(
            block_start_ns, static_cast<int>(frames), port.sample_rate_, port.latency_ns_,
            [&](int offset, const TShort_Message& message) {
                const std::uint8_t bytes[3] = {message.status, message.data1, message.data2};
                jack_midi_event_write(buffer, static_cast<jack_nframes_t>(offset), bytes,
                                      message_length(message.status));
            });
        return 0;
    }

    // JACK's own thread, when the server stops or throws the client out.
    static void shutdown(void* self) { static_cast<TJack_Port*>(self)->server_gone_ = true; }

    std::string destination_;
    jack_client_t* client_ = nullptr;
    jack_port_t* output_ = nullptr;
    TTimed_Queue queue_;
    std::int64_t jack_clock_offset_ns_ = 0;
    std::int64_t latency_ns_ = 0;
    double sample_rate_ = 48000;
    std::atomic<bool> connected_{false};
    std::atomic<bool> server_gone_{false};
    std::atomic<bool> destination_gone_{false};
};

class TJack_Watch : public TJack_Server_Watch {
public:
    explicit TJack_Watch(jack_client_t* client) : client_(client) {
        jack_on_shutdown(client_, &TJack_Watch::shutdown, this);
        if (jack_activate(client_) != 0) gone_ = true;
    }
    ~TJack_Watch() override {
        // See TJack_Port::release: a dead server's client is never closed.
        if (!gone_) jack_client_close(client_);
    }
    bool server_gone() const override { return gone_; }
    double sample_rate() const override { return jack_get_sample_rate(client_); }

private:
    static void shutdown(void* self) { static_cast<TJack_Watch*>(self)->gone_ = true; }
    jack_client_t* client_;
    std::atomic<bool> gone_{false};
};

} // namespace

std::vector<std::string> list_jack_midi_inputs() {
    std::vector<std::string> names;
    jack_client_t* client = open_client("Velutone probe");
    if (!client) return names;
    if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput)) {
        for (const char** port = ports; *port; ++port)
            if (std::strncmp(*port, client_name, std::strlen(client_name)) != 0) names.emplace_back(*port);
        jack_free(ports);
    }
    jack_client_close(client);
    return names;
}

std::unique_ptr<TMIDI_Port> create_jack_port(std::string destination) {
    return std::make_unique<TJack_Port>(std::move(destination));
}

std::unique_ptr<TJack_Server_Watch> TJack_Server_Watch::open() {
    jack_client_t* client = open_client("Velutone watch");
    if (!client) return nullptr;
    return std::make_unique<TJack_Watch>(client);
}
