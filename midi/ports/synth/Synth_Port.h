#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI SoundFont, playing through whatever audio
// output FluidSynth finds (PulseAudio/PipeWire, ALSA, JACK). Listed first, so that a machine without
// a hardware synthesizer plays out of the box. Also renders a piece offline into a WAV file.
#include "MIDI_Port.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char* const synth_port_name;

// The SoundFont to use: the configured path when it exists, else the distribution's standard ones;
// empty when none is installed.
std::string find_soundfont(const std::string& configured = {});
void set_soundfont_setting(const std::string& path);
const std::string& soundfont_setting();

std::unique_ptr<TMIDI_Port> create_synth_port(const std::string& soundfont);

// One message of a piece at its time in thirty-second notes.
struct TTimed_Message {
    std::int32_t time;
    std::uint8_t status, data1, data2;
};

// Renders the messages (in time order) at period_ms per time unit into a 16-bit stereo WAV file,
// with two seconds of release after the last message. Raises EMIDI_Port_Error when the SoundFont
// cannot be loaded and EInOutError when the file cannot be written.
void render_wav(const std::vector<TTimed_Message>& messages, int period_ms, const std::string& soundfont,
                const std::string& path, int sample_rate = 44100);
