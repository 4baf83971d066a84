#pragma once
// The system's MIDI outputs through RtMidi: ALSA sequencer ports where the sequencer exists (CoreMIDI
// and Windows' MIDI elsewhere), and one virtual output that other programs (a DAW, a software synth)
// can connect to. JACK has a back end of its own beside this one.
#include "MIDI_Port.h"

#include <vector>

struct TRtMidi_Device {
    int api;          // RtMidi::Api of the device
    bool is_virtual;  // the program's own output, which others connect to
    std::string name; // how the device is found again when it opens: numbers change as clients come and go
};

// Every output port of every compiled RtMidi API that can be reached now, then the virtual output.
std::vector<TRtMidi_Device> list_rtmidi_devices();
std::unique_ptr<TMIDI_Port> create_rtmidi_port(const TRtMidi_Device& device);
