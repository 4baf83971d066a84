/*
 * Stands in for MIDI output devices by storing what is sent to them in memory. The service owns
 * the recording ports, and create_port wraps one in a forwarder, so every forwarder for a device
 * shares its open state and its recording. A port must be opened before it takes messages.
 */
#include "Recording_Port.h"

namespace {

// The player owns its port objects; this one forwards to a port the service keeps alive.
class TShared_Recording_Port : public TMIDI_Port {
public:
    explicit TShared_Recording_Port(TRecording_Port& port) : port_(port) {}
    std::string product_name() const override { return port_.product_name(); }
    void open() override { port_.open(); }
    void close() override { port_.close(); }
    bool is_open() const override { return port_.is_open(); }
    bool may_sound_while_closed() const override { return port_.may_sound_while_closed(); }
    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        port_.send_short(status, data1, data2);
    }

private:
    TRecording_Port& port_;
};

} // namespace

// Makes all the elements now, so storage_.size() is the fixed limit and count_ tells how many are
// filled.
TRecording_Port::TRecording_Port(std::string name, size_t capacity) : name_(std::move(name)), storage_(capacity) {}

void TRecording_Port::open() {
    if (busy_) throw EMIDI_Port_Error("The device " + name_ + " is in use by another program");
    open_ = true;
    ++open_count_;
}

void TRecording_Port::close() { open_ = false; }

void TRecording_Port::send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (!open_) throw EMIDI_Port_Error("The port " + name_ + " is not open");
    if (fail_sends_) throw EMIDI_Port_Error("Sending failed on " + name_);
    size_t slot = count_.load();
    // A full recording drops further messages without an error: with the default capacity, slots 0
    // to 65535 fill and the 65537th message is lost.
    if (slot >= storage_.size()) return;
    storage_[slot] = {std::chrono::steady_clock::now(), status, data1, data2};
    // Raised only after the slot is written, so the count never covers an unfilled message.
    count_.store(slot + 1);
}

std::vector<TRecorded_Message> TRecording_Port::messages() const {
    return {storage_.begin(), storage_.begin() + static_cast<long>(count_.load())};
}

TRecording_MIDI_Service::TRecording_MIDI_Service(std::vector<std::string> names) {
    for (auto& name : names) ports_.push_back(std::make_unique<TRecording_Port>(std::move(name)));
}

std::string TRecording_MIDI_Service::product_name(int device) {
    if (device < 0 || device >= device_count()) throw EMIDI_Port_Error("Invalid MIDI device number");
    return ports_[static_cast<size_t>(device)]->product_name();
}

std::unique_ptr<TMIDI_Port> TRecording_MIDI_Service::create_port(int device) {
    if (device < 0 || device >= device_count()) throw EMIDI_Port_Error("Invalid MIDI device number");
    return std::make_unique<TShared_Recording_Port>(*ports_[static_cast<size_t>(device)]);
}

void TRecording_MIDI_Service::add_port(int position, std::string name) {
    // Growing the vector moves only the pointers, so the references held by forwarders stay valid.
    ports_.insert(ports_.begin() + position, std::make_unique<TRecording_Port>(std::move(name)));
}

void TRecording_MIDI_Service::remove_port(int device) {
    // at() throws on a bad number before either list changes.
    removed_.push_back(std::move(ports_.at(static_cast<size_t>(device))));
    ports_.erase(ports_.begin() + device);
}
