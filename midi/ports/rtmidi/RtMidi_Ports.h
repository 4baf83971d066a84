#pragma once
// The system's MIDI outputs through RtMidi: ALSA sequencer ports where the sequencer exists, JACK MIDI
// ports where a JACK server runs, and one virtual output that other programs (a DAW, a software synth)
// can connect to.
#include "MIDI_Port.h"

#include <vector>

struct TRtMidi_Device {
    int api;            // RtMidi::Api of the device
    int port_number;    // -1 for the virtual output
    std::string name;
};

// Every output port of every compiled RtMidi API that can be reached now, then the virtual output.
std::vector<TRtMidi_Device> list_rtmidi_devices();
std::unique_ptr<TMIDI_Port> create_rtmidi_port(const TRtMidi_Device& device);
