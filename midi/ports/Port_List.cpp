#include "MIDI_Port.h"
#include "rtmidi/RtMidi_Ports.h"
#include "synth/Synth_Port.h"

#include <atomic>

namespace {

// The devices are listed once, when the program first asks; the list keeps the device numbers
// stable for the run.
class TSystem_MIDI_Service : public TMIDI_Output_Service {
public:
    TSystem_MIDI_Service() : soundfont_(find_soundfont()), rtmidi_(list_rtmidi_devices()) {}
    int device_count() override { return synth_count() + static_cast<int>(rtmidi_.size()); }
    std::string product_name(int device) override {
        check(device);
        return device < synth_count() ? synth_port_name : rtmidi_[static_cast<size_t>(device - synth_count())].name;
    }
    std::unique_ptr<TMIDI_Port> create_port(int device) override {
        check(device);
        if (device < synth_count()) return create_synth_port(soundfont_);
        return create_rtmidi_port(rtmidi_[static_cast<size_t>(device - synth_count())]);
    }

private:
    int synth_count() const { return soundfont_.empty() ? 0 : 1; }
    void check(int device) {
        if (device < 0 || device >= device_count()) throw EMIDI_Port_Error("Invalid MIDI device number");
    }
    std::string soundfont_;
    std::vector<TRtMidi_Device> rtmidi_;
};

std::atomic<TMIDI_Output_Service*> installed{nullptr};

} // namespace

TMIDI_Output_Service& midi_output_service() {
    if (TMIDI_Output_Service* service = installed.load()) return *service;
    static TSystem_MIDI_Service system;
    return system;
}

TMIDI_Output_Service* install_midi_output_service(TMIDI_Output_Service* service) {
    return installed.exchange(service);
}
