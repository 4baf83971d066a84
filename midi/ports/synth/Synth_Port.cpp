#include "Synth_Port.h"

#include "Fluid_Messages.h"
#include "Quiet_Standard_Error.h"
#include "jack/Jack_Ports.h"
#include "Text_File.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fluidsynth.h>

const char* const synth_port_name = "Velutone synthesizer";

namespace {

TSynth_Settings& chosen_settings() {
    static TSynth_Settings settings;
    return settings;
}

// FluidSynth prints its own diagnostics; the program reports failures itself.
void quiet_fluid_log(int, const char*, void*) {}

void silence_fluidsynth() {
    static bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quiet_fluid_log, nullptr);
        return true;
    }();
    (void)done;
}

// A synthesizer with its SoundFont loaded; owns the FluidSynth objects.
class TFluid_Synth {
public:
    TFluid_Synth(const std::string& soundfont, double sample_rate, int cores = 1) {
        silence_fluidsynth();
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", sample_rate);
        fluid_settings_setnum(settings_, "synth.gain", chosen_settings().gain);
        fluid_settings_setint(settings_, "synth.cpu-cores", cores);
        synth_ = new_fluid_synth(settings_);
        if (!synth_ || fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) {
            release();
            throw EMIDI_Port_Error("The SoundFont " + soundfont + " could not be loaded");
        }
    }
    ~TFluid_Synth() { release(); }
    TFluid_Synth(const TFluid_Synth&) = delete;
    TFluid_Synth& operator=(const TFluid_Synth&) = delete;

    fluid_settings_t* settings() { return settings_; }
    fluid_synth_t* synth() { return synth_; }

    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
        send_to_fluid_synth(synth_, status, data1, data2);
    }

private:
    void release() {
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
        synth_ = nullptr;
        settings_ = nullptr;
    }
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

// The library's default output first, then each sound system a desktop may run: a sound server
// (PulseAudio, which PipeWire also serves), the ALSA device, a JACK server. "file" and "oss" are not
// what a user means by hearing the piece.
// A chosen back end is the only one tried: the user picked it for a reason.
fluid_audio_driver_t* open_audio_output(TFluid_Synth& synth, const std::string& chosen) {
    TQuiet_Standard_Error quiet;
    // Use a JACK server that runs; starting one of our own takes seconds and rarely has a sound card.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    if (!chosen.empty()) {
        fluid_settings_setstr(synth.settings(), "audio.driver", chosen.c_str());
        return new_fluid_audio_driver(synth.settings(), synth.synth());
    }
    if (fluid_audio_driver_t* driver = new_fluid_audio_driver(synth.settings(), synth.synth())) return driver;
    for (const char* name : {"pulseaudio", "alsa", "jack", "sdl2"}) {
        fluid_settings_setstr(synth.settings(), "audio.driver", name);
        if (fluid_audio_driver_t* driver = new_fluid_audio_driver(synth.settings(), synth.synth())) return driver;
    }
    return nullptr;
}

std::string no_audio_output_text(const std::string& chosen) {
    const std::string cause = chosen.empty()
                                  ? "no sound server (PulseAudio, PipeWire, JACK) or ALSA sound device answered"
                                  : "the audio back end \"" + chosen + "\" could not be opened";
    return "The Velutone synthesizer found no audio output: " + cause +
           ". Choose another audio back end in View > Preferences > Sound, or save the piece as a WAV "
           "file with File > Save As.";
}

bool plays_through_jack(TFluid_Synth& synth) {
    char driver[32] = {};
    return fluid_settings_copystr(synth.settings(), "audio.driver", driver, sizeof driver) == FLUID_OK &&
           std::string(driver) == "jack";
}

class TSynth_Port : public TMIDI_Port {
public:
    explicit TSynth_Port(std::string soundfont) : soundfont_(std::move(soundfont)) {}
    ~TSynth_Port() override { close(); }
    std::string product_name() const override { return synth_port_name; }

    void open() override {
        if (driver_) return;
        const TSynth_Settings chosen = chosen_settings();
        std::string soundfont = find_soundfont();
        if (soundfont.empty()) soundfont = soundfont_;
        // The SoundFont stays loaded between plays (loading it is the slow part) until the user
        // chooses another one or another sample rate.
        if (!synth_ || soundfont != loaded_soundfont_ || chosen.sample_rate != loaded_rate_) {
            synth_.reset();
            synth_ = std::make_unique<TFluid_Synth>(soundfont, chosen.sample_rate);
            loaded_soundfont_ = soundfont;
            loaded_rate_ = chosen.sample_rate;
        }
        fluid_synth_set_gain(synth_->synth(), static_cast<float>(chosen.gain));
        driver_ = open_audio_output(*synth_, chosen.audio_driver);
        if (!driver_) throw EMIDI_Port_Error(no_audio_output_text(chosen.audio_driver));
        // The library's JACK output neither notices nor survives the server going away.
        jack_watch_ = plays_through_jack(*synth_) ? TJack_Server_Watch::open() : nullptr;
    }

    void close() override {
        if (!driver_) return;
        fluid_synth_all_sounds_off(synth_->synth(), -1);
        // Closing the audio output of a JACK server that has gone ends the program inside the library;
        // the dead output is left as it is instead.
        if (!server_gone()) delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
        jack_watch_.reset();
    }

    bool is_open() const override { return driver_ != nullptr; }

    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        if (!driver_) throw EMIDI_Port_Error("The Velutone synthesizer is not open");
        if (server_gone()) throw EMIDI_Port_Error(jack_server_gone_text);
        synth_->send(status, data1, data2);
    }

private:
    bool server_gone() const { return jack_watch_ && jack_watch_->server_gone(); }

    std::string soundfont_;
    std::string loaded_soundfont_;
    int loaded_rate_ = 0;
    std::unique_ptr<TFluid_Synth> synth_;
    fluid_audio_driver_t* driver_ = nullptr;
    std::unique_ptr<TJack_Server_Watch> jack_watch_;
};

} // namespace

const char* const synth_audio_drivers[3] = {"pulseaudio", "alsa", "jack"};

void set_synth_settings(const TSynth_Settings& settings) { chosen_settings() = settings; }
const TSynth_Settings& synth_settings() { return chosen_settings(); }

std::string find_soundfont(const std::string& configured) {
    std::error_code error;
    for (const std::string& candidate :
         {configured, chosen_settings().soundfont, std::string("/usr/share/sounds/sf2/default-GM.sf2"),
          std::string("/usr/share/sounds/sf2/FluidR3_GM.sf2"), std::string("/usr/share/soundfonts/default.sf2")})
        if (!candidate.empty() && std::filesystem::exists(candidate, error)) return candidate;
    return "";
}

std::unique_ptr<TMIDI_Port> create_synth_port(const std::string& soundfont) {
    return std::make_unique<TSynth_Port>(soundfont);
}
