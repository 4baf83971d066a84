#pragma once
// A FluidSynth synthesizer with its SoundFont loaded, made the one way for everything in this back end
// (the live port, the splash's file player, the offline renderer).
#include <fluidsynth.h>

#include <functional>
#include <string>

// How much of the SoundFont's samples is in memory. A General MIDI SoundFont holds some 140 MB of
// samples and a piece plays a few instruments.
enum class TSample_Loading {
    // Everything, read at once, every channel on its default instrument. Audio files are rendered
    // so, as they always have been: samples read one instrument at a time change the last bit of a few
    // renders, and an exported piece must not change.
    all_at_once,
    // An instrument's samples while a channel has it selected; every channel starts on its default
    // instrument.
    when_selected,
    // As when_selected, but a channel takes its default instrument only when it first plays a note
    // without having chosen one (give_default_instrument), so that the piano on fifteen channels a
    // piece never uses costs nothing.
    when_played,
};

class TFluid_Instance {
public:
    // configure sets what the caller needs before the synthesizer is made from the settings. Raises
    // EMIDI_Port_Error when there is no synthesizer or the SoundFont cannot be loaded.
    TFluid_Instance(const std::string& soundfont, TSample_Loading loading,
                    const std::function<void(fluid_settings_t*)>& configure);
    ~TFluid_Instance();
    TFluid_Instance(const TFluid_Instance&) = delete;
    TFluid_Instance& operator=(const TFluid_Instance&) = delete;

    // Before a note on the channel: the channel's default instrument, unless it has one. Any thread.
    void give_default_instrument(int channel);

    fluid_settings_t* settings() const { return settings_; }
    fluid_synth_t* synth() const { return synth_; }

private:
    void release();

    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};
