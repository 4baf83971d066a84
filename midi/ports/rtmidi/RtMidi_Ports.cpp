#include "RtMidi_Ports.h"

#include "Quiet_Standard_Error.h"

#include <RtMidi.h>

namespace {

const char* const client_name = "Velutone";
const char* const virtual_port_name = "Velutone virtual output";

// RtMidi reports warnings (no JACK server, no sequencer) through this; listing must stay quiet.
void ignore_rtmidi_message(RtMidiError::Type, const std::string&, void*) {}

std::unique_ptr<RtMidiOut> make_output(RtMidi::Api api) {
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
        try {
            auto out = make_output(static_cast<RtMidi::Api>(device_.api));
            if (device_.port_number < 0)
                out->openVirtualPort(virtual_port_name);
            else
                out->openPort(static_cast<unsigned>(device_.port_number), client_name);
            if (!out->isPortOpen()) throw EMIDI_Port_Error("The MIDI output " + device_.name + " could not be opened");
            out_ = std::move(out);
        } catch (const RtMidiError& error) {
            throw EMIDI_Port_Error(error.getMessage());
        }
    }

    void close() override {
        try {
            if (out_) out_->closePort();
        } catch (const RtMidiError& error) {
            out_.reset();
            throw EMIDI_Port_Error(error.getMessage());
        }
        out_.reset();
    }

    bool is_open() const override { return out_ != nullptr; }

    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        if (!out_) throw EMIDI_Port_Error("The MIDI output " + device_.name + " is not open");
        const unsigned char message[3] = {status, data1, data2};
        // Realtime bytes (clock, start, stop) are single-byte messages.
        size_t length = status >= 0xF8 ? 1 : (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
        try {
            out_->sendMessage(message, length);
        } catch (const RtMidiError& error) {
            throw EMIDI_Port_Error(error.getMessage());
        }
    }

private:
    TRtMidi_Device device_;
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
        if (api != RtMidi::LINUX_ALSA && api != RtMidi::UNIX_JACK && api != RtMidi::MACOSX_CORE &&
            api != RtMidi::WINDOWS_MM)
            continue;
        try {
            auto probe = make_output(api);
            unsigned count = probe->getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                std::string name = probe->getPortName(i);
                if (name.rfind(client_name, 0) == 0) continue; // our own virtual port
                devices.push_back({static_cast<int>(api), static_cast<int>(i), name});
            }
            // A JACK client without a server still lists nothing, so JACK offers the virtual output
            // only when a server answered.
            bool reachable = api == RtMidi::LINUX_ALSA || api == RtMidi::MACOSX_CORE || count > 0;
            if (virtual_api < 0 && reachable) virtual_api = static_cast<int>(api);
        } catch (const RtMidiError&) {
            // This API is not available on the machine (no sequencer device, no JACK server).
        }
    }
    if (virtual_api >= 0) devices.push_back({virtual_api, -1, virtual_port_name});
    return devices;
}

std::unique_ptr<TMIDI_Port> create_rtmidi_port(const TRtMidi_Device& device) {
    return std::make_unique<TRtMidi_Port>(device);
}
