#include "Synth_File_Player.h"

#include "Quiet_Standard_Error.h"

#include <chrono>
#include <cstdlib>
#include <fluidsynth.h>

namespace {

void quiet_fluid_log(int, const char*, void*) {}

// Owns what FluidSynth needs to play a file, released in reverse order.
struct TFluid_File_Playback {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_player_t* player = nullptr;
    ~TFluid_File_Playback() {
        if (player) {
            fluid_player_stop(player);
            fluid_player_join(player);
            delete_fluid_player(player);
        }
        if (driver) delete_fluid_audio_driver(driver);
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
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
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quiet_fluid_log, nullptr);
    if (soundfont.empty() || !fluid_is_midifile(midi_file.c_str())) return give_up();
    TFluid_File_Playback playback;
    playback.settings = new_fluid_settings();
    // The splash is short: one core and no reverb tail to wait for.
    fluid_settings_setint(playback.settings, "synth.reverb.active", 0);
    playback.synth = new_fluid_synth(playback.settings);
    if (!playback.synth || fluid_synth_sfload(playback.synth, soundfont.c_str(), 1) == FLUID_FAILED)
        return give_up();
    if (stop_) return;
    playback.driver = open_output(playback.settings, playback.synth);
    if (!playback.driver) return give_up();
    playback.player = new_fluid_player(playback.synth);
    if (!playback.player || fluid_player_add(playback.player, midi_file.c_str()) != FLUID_OK ||
        fluid_player_play(playback.player) != FLUID_OK)
        return give_up();
    while (!stop_ && fluid_player_get_status(playback.player) == FLUID_PLAYER_PLAYING)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fluid_synth_all_sounds_off(playback.synth, -1);
    finished_ = true;
}
