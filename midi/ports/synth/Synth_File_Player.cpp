#include "Synth_File_Player.h"

#include "Fluid_Instance.h"
#include "Quiet_Standard_Error.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <fluidsynth.h>
#include <optional>

namespace {

// Owns the audio output and the file player of a synthesizer, released before it.
struct TFluid_File_Playback {
    explicit TFluid_File_Playback(const std::string& soundfont)
        : fluid(soundfont, TSample_Loading::when_selected, [](fluid_settings_t* settings) {
              // The splash is short: no reverb tail to wait for.
              fluid_settings_setint(settings, "synth.reverb.active", 0);
          }) {}
    ~TFluid_File_Playback() {
        if (player) {
            fluid_player_stop(player);
            fluid_player_join(player);
            delete_fluid_player(player);
        }
        if (driver) delete_fluid_audio_driver(driver);
    }
    TFluid_Instance fluid;
    fluid_audio_driver_t* driver = nullptr;
    fluid_player_t* player = nullptr;
};

// As the synthesizer port does: the library's default output, then each desktop sound system, never a
// JACK server started for us.
fluid_audio_driver_t* open_output(fluid_settings_t* settings, fluid_synth_t* synth) {
    TQuiet_Standard_Error quiet;
    if (fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth)) return driver;
    for (const char* name : {"pulseaudio", "alsa", "jack", "sdl2"}) {
        fluid_settings_setstr(settings, "audio.driver", name);
        if (fluid_audio_driver_t* driver = new_fluid_audio_driver(settings, synth)) return driver;
    }
    return nullptr;
}

} // namespace

TSynth_File_Player::TSynth_File_Player(const std::string& midi_file, const std::string& soundfont) {
    // Set here, on the caller's thread: the environment is not safe to change beside other threads.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    thread_ = std::thread(&TSynth_File_Player::run, this, midi_file, soundfont);
}

TSynth_File_Player::~TSynth_File_Player() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void TSynth_File_Player::run(std::string midi_file, std::string soundfont) {
    auto give_up = [this] {
        failed_ = true;
        finished_ = true;
    };
    if (soundfont.empty() || !fluid_is_midifile(midi_file.c_str())) return give_up();
    std::optional<TFluid_File_Playback> playback;
    try {
        playback.emplace(soundfont);
    } catch (const std::exception&) {
        return give_up();
    }
    if (stop_) return;
    playback->driver = open_output(playback->fluid.settings(), playback->fluid.synth());
    if (!playback->driver) return give_up();
    playback->player = new_fluid_player(playback->fluid.synth());
    if (!playback->player || fluid_player_add(playback->player, midi_file.c_str()) != FLUID_OK ||
        fluid_player_play(playback->player) != FLUID_OK)
        return give_up();
    while (!stop_ && fluid_player_get_status(playback->player) == FLUID_PLAYER_PLAYING)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fluid_synth_all_sounds_off(playback->fluid.synth(), -1);
    finished_ = true;
}
