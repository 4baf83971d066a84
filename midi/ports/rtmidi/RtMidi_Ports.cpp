#include "RtMidi_Ports.h"

#include "Quiet_Standard_Error.h"

#include <array>
#include <atomic>
#include <cstring>
#include <RtMidi.h>

namespace {

const char* const client_name = "Velutone";
const char* const virtual_port_name = "Velutone virtual output";

bool is_warning(RtMidiError::Type type) { return type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING; }

// Listing meets missing sequencers and servers as warnings; it stays quiet about them.
void ignore_rtmidi_message(RtMidiError::Type, const std::string&, void*) {}

// With an error callback installed RtMidi no longer throws: a failed open or send only calls the
// callback. Each port therefore keeps the first error of a call and raises it once the call returns.
class TRtMidi_Error_Slot {
public:
    static void record(RtMidiError::Type type, const std::string& text, void* self) {
        if (is_warning(type)) return;
        auto& slot = *static_cast<TRtMidi_Error_Slot*>(self);
        if (slot.failed_.load()) return;
        // Fixed storage: the timer thread sends, and a firing allocates nothing.
        std::strncpy(slot.text_.data(), text.c_str(), slot.text_.size() - 1);
        slot.failed_ = true;
    }
    void raise_if_failed() {
        if (!failed_.exchange(false)) return;
        throw EMIDI_Port_Error(text_.data());
    }

private:
    std::array<char, 256> text_{};
    std::atomic<bool> failed_{false};
};

std::unique_ptr<RtMidiOut> make_probe(RtMidi::Api api) {
    auto out = std::make_unique<RtMidiOut>(api, client_name);
    out->setErrorCallback(&ignore_rtmidi_message, nullptr);
    return out;
}

class TRtMidi_Port : public TMIDI_Port {
public:
    explicit TRtMidi_Port(TRtMidi_Device device) : device_(std::move(device)) {}
    std::string product_name() const override { return device_.name; }

    void open() override {
        if (out_) return;
        TQuiet_Standard_Error quiet;
        try {
            auto out = std::make_unique<RtMidiOut>(static_cast<RtMidi::Api>(device_.api), client_name);
            out->setErrorCallback(&TRtMidi_Error_Slot::record, &errors_);
            if (device_.is_virtual)
                out->openVirtualPort(virtual_port_name);
            else
                out->openPort(find_port(*out), client_name);
            errors_.raise_if_failed();
            if (!out->isPortOpen()) throw EMIDI_Port_Error("The MIDI output " + device_.name + " could not be opened");
            out_ = std::move(out);
        } catch (const RtMidiError& error) {
            throw EMIDI_Port_Error(error.getMessage());
        }
    }

    void close() override {
        if (!out_) return;
        out_->closePort();
        out_.reset();
        errors_.raise_if_failed();
    }

    bool is_open() const override { return out_ != nullptr; }

    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        if (!out_) throw EMIDI_Port_Error("The MIDI output " + device_.name + " is not open");
        const unsigned char message[3] = {status, data1, data2};
        // Realtime bytes (clock, start, stop) are single-byte messages.
        size_t length = status >= 0xF8 ? 1 : (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
        out_->sendMessage(message, length);
        errors_.raise_if_failed();
    }

private:
    // The port's number now: other clients coming and going since the list was made move the numbers.
    unsigned find_port(RtMidiOut& out) const {
        unsigned count = out.getPortCount();
        for (unsigned i = 0; i < count; ++i)
            if (out.getPortName(i) == device_.name) return i;
        throw EMIDI_Port_Error("The MIDI output " + device_.name + " is not available");
    }

    TRtMidi_Device device_;
    TRtMidi_Error_Slot errors_;
    std::unique_ptr<RtMidiOut> out_;
};

} // namespace

std::vector<TRtMidi_Device> list_rtmidi_devices() {
    TQuiet_Standard_Error quiet;
    std::vector<TRtMidi_Device> devices;
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    int virtual_api = -1;
    for (RtMidi::Api api : apis) {
        if (api != RtMidi::LINUX_ALSA && api != RtMidi::MACOSX_CORE && api != RtMidi::WINDOWS_MM) continue;
        try {
            auto probe = make_probe(api);
            unsigned count = probe->getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                std::string name = probe->getPortName(i);
                if (name.empty() || name.rfind(client_name, 0) == 0) continue; // our own virtual port
                devices.push_back({static_cast<int>(api), false, name});
            }
            // Windows' MIDI service has no virtual ports.
            if (virtual_api < 0 && api != RtMidi::WINDOWS_MM) virtual_api = static_cast<int>(api);
        } catch (const RtMidiError&) {
            // This API is not available on the machine (no sequencer device).
        }
    }
    if (virtual_api >= 0) devices.push_back({virtual_api, true, virtual_port_name});
    return devices;
}

std::unique_ptr<TMIDI_Port> create_rtmidi_port(const TRtMidi_Device& device) {
    return std::make_unique<TRtMidi_Port>(device);
}
