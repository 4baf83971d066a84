#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI SoundFont, playing through whatever audio
// output FluidSynth finds (PulseAudio/PipeWire, ALSA, JACK). Listed first, so that a machine without
// a hardware synthesizer plays out of the box. Offline rendering to audio files is Synth_Render's.
#include "MIDI_Port.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char* const synth_port_name;

// What the user chose for the built-in synthesizer. The synthesizer takes it at its next open, and
// the audio export for every file.
struct TSynth_Settings {
    std::string soundfont;    // empty: the distribution's General MIDI SoundFont
    std::string audio_driver; // empty: the first desktop sound system that answers
    int sample_rate = 44100;
    double gain = 0.2;
};
// The audio back ends offered besides the automatic choice, as FluidSynth names them.
extern const char* const synth_audio_drivers[3];
// UI thread.
void set_synth_settings(const TSynth_Settings& settings);
const TSynth_Settings& synth_settings();

// The SoundFont to use: the given path when it exists, else the chosen one, else the distribution's
// standard ones; empty when none is installed.
std::string find_soundfont(const std::string& configured = {});

std::unique_ptr<TMIDI_Port> create_synth_port(const std::string& soundfont);
