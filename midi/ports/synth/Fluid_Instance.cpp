#include "Fluid_Instance.h"

#include "Free_Memory.h"
#include "MIDI_Port.h"

namespace {

// FluidSynth prints its own diagnostics; the program reports failures itself.
void quiet_fluid_log(int, const char*, void*) {}

void silence_fluidsynth() {
    static const bool done = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quiet_fluid_log, nullptr);
        return true;
    }();
    (void)done;
}

} // namespace

TFluid_Instance::TFluid_Instance(const std::string& soundfont, TSample_Loading loading,
                                 const std::function<void(fluid_settings_t*)>& configure) {
    silence_fluidsynth();
    settings_ = new_fluid_settings();
    if (settings_) {
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading",
                              loading == TSample_Loading::all_at_once ? 0 : 1);
        if (configure) configure(settings_);
        synth_ = new_fluid_synth(settings_);
    }
    const bool select_instruments = loading != TSample_Loading::when_played;
    if (!synth_ || fluid_synth_sfload(synth_, soundfont.c_str(), select_instruments) == FLUID_FAILED) {
        release();
        throw EMIDI_Port_Error("The SoundFont " + soundfont + " could not be loaded");
    }
    // Reading the SoundFont's tables leaves much freed memory behind.
    give_back_free_memory();
}

TFluid_Instance::~TFluid_Instance() {
    release();
    // The samples were freed one by one, on the threads that played them, whose allocators keep them.
    give_back_free_memory();
}

void TFluid_Instance::give_default_instrument(int channel) {
    if (fluid_synth_get_channel_preset(synth_, channel)) return;
    // A channel without an instrument still holds the program and bank it would select (the drum
    // bank on the drum channel).
    int soundfont = 0, bank = 0, program = 0;
    fluid_synth_get_program(synth_, channel, &soundfont, &bank, &program);
    fluid_synth_program_change(synth_, channel, program);
}

void TFluid_Instance::release() {
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
}
