#pragma once
// Offline rendering of a piece with the built-in synthesizer into a WAV, FLAC or Ogg Vorbis file,
// block by block, so that memory stays bounded however long the piece is.
//
// The piece is the exported MIDI file, played by the synthesizer library's own file player on the
// sample clock, so that the audio follows the file's exact tempo and sounds as the library's own
// renderer makes it. The synthesizer renders once, into a temporary file of raw samples beside the target,
// while the loudness (integrated and gated, as EBU R 128 measures it), the true peak and the point where the
// sound has died away are measured. The encoder then reads those samples back with the gain that
// brings the piece to the target loudness without a true peak above -1 dBFS, up to where the sound
// ends. Normalising after rendering needs the whole piece measured first; a file on disk keeps that
// out of memory.
#include "Synth_Port.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TRender_Options {
    std::string soundfont;
    int sample_rate = 44100;
    double gain = 0.2;              // the synthesizer's own gain, before normalising
    bool normalize = true;          // to target_loudness, true peak at most peak_ceiling
    double target_loudness = -16.0; // LUFS
    double peak_ceiling = -1.0;     // dBFS, true peak
};

struct TRender_Report {
    double loudness_before = 0; // LUFS at the synthesizer's gain; -HUGE_VAL for silence
    double peak_before = 0;     // dBFS, true peak
    double gain_db = 0;         // applied by normalising
    double loudness_after = 0;
    double peak_after = 0;
    std::int64_t frames = 0; // length of the file
};

// The audio file types by extension (any case): ".wav", ".flac", ".ogg"/".oga"; empty otherwise.
std::string audio_file_type(const std::string& path);

// Called now and then with the fraction done (0..1); returns false to cancel.
using TRender_Progress = std::function<bool(double fraction)>;

// What to render: a Standard MIDI File, and the channels (bit c-1 for channel c) left out of it.
struct TRender_Piece {
    std::string midi_file;
    std::uint16_t muted_channels = 0;
};

// Renders the piece. The file appears only when complete: it is written beside the target and renamed over
// it, and a cancelled or failed render leaves nothing behind. Returns false when cancelled. Raises
// EMIDI_Port_Error when the SoundFont cannot be loaded and EInOutError when the file cannot be
// written.
bool render_audio(const TRender_Piece& piece, const TRender_Options& options, const std::string& path,
                  TRender_Report& report, const TRender_Progress& progress = {});
