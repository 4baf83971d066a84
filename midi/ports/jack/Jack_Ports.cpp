#include "Jack_Ports.h"

#include "Quiet_Standard_Error.h"

#include <atomic>
#include <cstring>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

const char* const jack_server_gone_text = "The JACK server has stopped";

namespace {

const char* const client_name = "Velutone";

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

// One short message on its way from the player to the process callback.
struct TQueued_Message {
    std::uint8_t bytes[3];
    std::uint8_t length;
};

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
        queue_ = jack_ringbuffer_create(queue_messages * sizeof(TQueued_Message));
        output_ = jack_port_register(client_, "midi_out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (!queue_ || !output_) fail("The MIDI output " + destination_ + " could not be opened");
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
        if (!client_) throw EMIDI_Port_Error("The MIDI output " + destination_ + " is not open");
        if (server_gone_) throw EMIDI_Port_Error(jack_server_gone_text);
        if (destination_gone_)
            throw EMIDI_Port_Error("The MIDI output " + destination_ + " has gone away or was disconnected");
        TQueued_Message message{{status, data1, data2}, static_cast<std::uint8_t>(message_length(status))};
        while (writing_.test_and_set(std::memory_order_acquire)) {
        }
        size_t written =
            jack_ringbuffer_write_space(queue_) >= sizeof message
                ? jack_ringbuffer_write(queue_, reinterpret_cast<const char*>(&message), sizeof message)
                : 0;
        writing_.clear(std::memory_order_release);
        if (written != sizeof message)
            throw EMIDI_Port_Error("The JACK server does not take the messages for " + destination_);
    }

private:
    static constexpr size_t queue_messages = 4096;

    void fail(const std::string& text) {
        release();
        throw EMIDI_Port_Error(text);
    }

    void release() {
        // After a shutdown libjack's close of a client can end the process (seen with a second client
        // of the same dead server); the dead client is left behind instead, a few bytes per lost server.
        if (client_ && !server_gone_) jack_client_close(client_);
        client_ = nullptr;
        output_ = nullptr;
        if (queue_) jack_ringbuffer_free(queue_);
        queue_ = nullptr;
    }

    // JACK's process thread.
    static int process(jack_nframes_t frames, void* self) {
        auto& port = *static_cast<TJack_Port*>(self);
        void* buffer = jack_port_get_buffer(port.output_, frames);
        jack_midi_clear_buffer(buffer);
        if (port.connected_ && jack_port_connected(port.output_) == 0) port.destination_gone_ = true;
        TQueued_Message message;
        while (jack_ringbuffer_read_space(port.queue_) >= sizeof message) {
            jack_ringbuffer_read(port.queue_, reinterpret_cast<char*>(&message), sizeof message);
            jack_midi_event_write(buffer, 0, message.bytes, message.length);
        }
        return 0;
    }

    // JACK's own thread, when the server stops or throws the client out.
    static void shutdown(void* self) { static_cast<TJack_Port*>(self)->server_gone_ = true; }

    std::string destination_;
    jack_client_t* client_ = nullptr;
    jack_port_t* output_ = nullptr;
    jack_ringbuffer_t* queue_ = nullptr;
    std::atomic_flag writing_ = ATOMIC_FLAG_INIT;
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
