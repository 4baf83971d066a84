/*
 * Builds the numbered list of output devices from the synthesizer, RtMidi and JACK, and gives
 * access to the service in use. Each entry pairs a name with a function that creates its port, so
 * create_port needs no knowledge of the back end. A device's number is its place in the list and
 * holds only until the next refresh().
 */
#include "MIDI_Port.h"
#include "jack/Jack_Ports.h"
#include "rtmidi/RtMidi_Ports.h"
#include "synth/Synth_Port.h"

#include <atomic>
#include <functional>

namespace {

struct TSystem_Device {
    std::string name;
    std::function<std::unique_ptr<TMIDI_Port>()> create;
};

// The devices as they were at the last refresh; every port finds its device again by name when it
// opens, so a number stays good for a port object even when other clients come and go.
class TSystem_MIDI_Service : public TMIDI_Output_Service {
public:
    TSystem_MIDI_Service() { refresh(); }
    int device_count() override { return static_cast<int>(devices_.size()); }
    std::string product_name(int device) override { return at(device).name; }
    std::unique_ptr<TMIDI_Port> create_port(int device) override { return at(device).create(); }

    void refresh() override {
        devices_.clear();
        std::string soundfont = find_soundfont();
        if (!soundfont.empty())
            devices_.push_back({synth_port_name, [soundfont] { return create_synth_port(soundfont); }});
        std::vector<TRtMidi_Device> rtmidi = list_rtmidi_devices();
        for (const TRtMidi_Device& device : rtmidi)
            if (!device.is_virtual) add_rtmidi(device);
        // The order of these steps sets the device numbers: virtual RtMidi devices are held back
        // to the end.
        for (std::string& name : list_jack_midi_inputs())
            devices_.push_back({name, [name] { return create_jack_port(name); }});
        for (const TRtMidi_Device& device : rtmidi)
            if (device.is_virtual) add_rtmidi(device);
    }

private:
    void add_rtmidi(const TRtMidi_Device& device) {
        // The device is captured by copy, since the list it came from is gone when refresh()
        // returns.
        devices_.push_back({device.name, [device] { return create_rtmidi_port(device); }});
    }
    const TSystem_Device& at(int device) const {
        if (device < 0 || device >= static_cast<int>(devices_.size()))
            throw EMIDI_Port_Error("Invalid MIDI device number");
        return devices_[static_cast<size_t>(device)];
    }
    std::vector<TSystem_Device> devices_;
};

std::atomic<TMIDI_Output_Service*> installed{nullptr};

} // namespace

TMIDI_Output_Service& midi_output_service() {
    // Looked up on every call. The system's list is built on the first call that finds nothing
    // installed, so an installed service keeps the devices from being probed.
    if (TMIDI_Output_Service* service = installed.load()) return *service;
    static TSystem_MIDI_Service system;
    return system;
}

TMIDI_Output_Service* install_midi_output_service(TMIDI_Output_Service* service) {
    // Returns the service replaced, or null when there was none; handing that back restores the
    // earlier state.
    return installed.exchange(service);
}
