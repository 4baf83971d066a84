#pragma once
// A channel message handed to FluidSynth: shared by the live port and the offline renderer of this
// back end (the library's header stays inside the back end's folder).
#include <cstdint>
#include <fluidsynth.h>

inline void send_to_fluid_synth(fluid_synth_t* synth, std::uint8_t status, std::uint8_t data1,
                                std::uint8_t data2) {
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        if (data2 == 0)
            fluid_synth_noteoff(synth, channel, data1);
        else
            fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xE0:
        fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
        break;
    default:
        break; // clock, start and stop mean nothing to a synthesizer
    }
}
