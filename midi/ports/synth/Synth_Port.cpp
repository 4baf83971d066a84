#include "Synth_Port.h"

#include "Fluid_Instance.h"
#include "Fluid_Messages.h"
#include "Quiet_Standard_Error.h"
#include "Text_File.h"
#include "jack/Jack_Ports.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fluidsynth.h>
#include <thread>

const char* const synth_port_name = "Velutone synthesizer";

namespace {

TSynth_Settings& chosen_settings() {
    static TSynth_Settings settings;
    return settings;
}

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Room for the player's timer to be late: a message handed over this much after its firing's time
// still reaches the block it belongs to.
constexpr std::int64_t hand_over_margin_ns = 2000000;

// The live synthesizer: it renders each audio block itself and applies the messages queued for the
// block at their frames.
class TFluid_Synth {
public:
    TFluid_Synth(const std::string& soundfont, double sample_rate)
        : fluid_(soundfont, TSample_Loading::when_played, [sample_rate](fluid_settings_t* settings) {
              fluid_settings_setnum(settings, "synth.sample-rate", sample_rate);
              fluid_settings_setnum(settings, "synth.gain", chosen_settings().gain);
          }) {}

    fluid_settings_t* settings() { return fluid_.settings(); }
    fluid_synth_t* synth() { return fluid_.synth(); }
    TTimed_Queue& queue() { return queue_; }

    // UI thread, once the audio output runs. A JACK output renders at the server's rate, which the
    // library does not report back; 0 keeps the configured rate.
    void output_started(double output_rate) {
        fluid_settings_getnum(settings(), "synth.sample-rate", &sample_rate_);
        if (output_rate > 0) sample_rate_ = output_rate;
        block_clock_.restart();
    }

    // Audio thread: the callback of the live audio output.
    static int render(void* self, int frames, int nfx, float* fx[], int nout, float* out[]) {
        auto& synth = *static_cast<TFluid_Synth*>(self);
        const std::int64_t start = synth.block_clock_.block_start(monotonic_ns(), frames, synth.sample_rate_);
        const auto latency =
            static_cast<std::int64_t>(frames * 1e9 / synth.sample_rate_) + hand_over_margin_ns;
        int done = 0;
        bool ok = true;
        synth.queue_.take_block(start, frames, synth.sample_rate_, latency,
                                [&](int offset, const TShort_Message& message) {
                                    if (offset > done)
                                        ok = synth.render_part(done, offset, nfx, fx, nout, out) && ok;
                                    done = std::max(done, offset);
                                    synth.send(message.status, message.data1, message.data2);
                                });
        if (done < frames) ok = synth.render_part(done, frames, nfx, fx, nout, out) && ok;
        return ok ? FLUID_OK : FLUID_FAILED;
    }

    // Audio thread for queued messages, UI thread for the rest.
    void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
        if ((status & 0xF0) == 0x90 && data2 > 0) fluid_.give_default_instrument(status & 0x0F);
        send_to_fluid_synth(synth(), status, data1, data2);
    }

private:
    // Frames [from, to) of the block; effects are mixed into the dry buffers where the output has none.
    bool render_part(int from, int to, int nfx, float* fx[], int nout, float* out[]) {
        constexpr int most = 16;
        float* dry[most];
        float* wet[most];
        nout = std::min(nout, most);
        for (int i = 0; i < nout; ++i)
            dry[i] = out[i] + from;
        int nwet = std::min(nfx, most);
        for (int i = 0; i < nwet; ++i)
            wet[i] = fx[i] + from;
        if (nwet == 0 && nout >= 2) {
            wet[0] = wet[2] = dry[0];
            wet[1] = wet[3] = dry[1];
            nwet = 4;
        }
        return fluid_synth_process(synth(), to - from, nwet, wet, nout, dry) == FLUID_OK;
    }

    TFluid_Instance fluid_;
    TTimed_Queue queue_;
    TBlock_Clock block_clock_;
    double sample_rate_ = 44100;
};

fluid_audio_driver_t* start_output(TFluid_Synth& synth) {
    return new_fluid_audio_driver2(synth.settings(), &TFluid_Synth::render, &synth);
}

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
        return start_output(synth);
    }
    if (fluid_audio_driver_t* driver = start_output(synth)) return driver;
    for (const char* name : {"pulseaudio", "alsa", "jack", "sdl2"}) {
        fluid_settings_setstr(synth.settings(), "audio.driver", name);
        if (fluid_audio_driver_t* driver = start_output(synth)) return driver;
    }
    return nullptr;
}

std::string no_audio_output_text(const std::string& chosen) {
    const std::string cause =
        chosen.empty() ? "no sound server (PulseAudio, PipeWire, JACK) or ALSA sound device answered"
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
        synth_->output_started(jack_watch_ ? jack_watch_->sample_rate() : 0);
    }

    void close() override {
        if (!driver_) return;
        // The end of a piece: the last notes and their silence are still on their way.
        for (int wait = 0; wait < 100 && !synth_->queue().empty() && !server_gone(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fluid_synth_all_sounds_off(synth_->synth(), -1);
        // Closing the audio output of a JACK server that has gone ends the program inside the library;
        // the dead output is left as it is instead.
        if (!server_gone()) delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
        jack_watch_.reset();
    }

    bool is_open() const override { return driver_ != nullptr; }
    // Closing silences every voice, and opening would load the SoundFont only to silence nothing.
    bool may_sound_while_closed() const override { return false; }

    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        if (!driver_) throw EMIDI_Port_Error("The Velutone synthesizer is not open");
        if (server_gone()) throw EMIDI_Port_Error(jack_server_gone_text);
        synth_->send(status, data1, data2);
    }

    void set_firing_clock(const TFiring_Clock& clock) override {
        if (synth_) synth_->queue().set_clock(clock);
    }
    void drop_pending() override {
        if (synth_) synth_->queue().clear();
    }
    // Timer thread.
    void send_at(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t firing) override {
        if (!driver_) throw EMIDI_Port_Error("The Velutone synthesizer is not open");
        if (server_gone()) throw EMIDI_Port_Error(jack_server_gone_text);
        if (!synth_->queue().push({status, data1, data2}, firing))
            throw EMIDI_Port_Error("The Velutone synthesizer's audio output has stopped");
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

void set_synth_settings(const TSynth_Settings& settings) {
    chosen_settings() = settings;
}
const TSynth_Settings& synth_settings() {
    return chosen_settings();
}

std::string find_soundfont(const std::string& configured) {
    std::error_code error;
    for (const std::string& candidate :
         {configured, chosen_settings().soundfont, std::string("/usr/share/sounds/sf2/default-GM.sf2"),
          std::string("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
          std::string("/usr/share/soundfonts/default.sf2")})
        if (!candidate.empty() && std::filesystem::exists(candidate, error)) return candidate;
    return "";
}

std::unique_ptr<TMIDI_Port> create_synth_port(const std::string& soundfont) {
    return std::make_unique<TSynth_Port>(soundfont);
}
