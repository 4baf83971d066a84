#pragma once
// What the Preferences dialog edits, as plain values its dialog shows and its OK stores: the start-up
// music, the synchronisation port, the colour count, the name and company of the copyright notice,
// and the built-in synthesizer's sound.
#include "Global_Refs.h"

#include <string>

class TPlayer;

struct TPreferences_Values {
    std::string splash_music;
    int midi_out_port = -1; // -1: none selected
    std::string colors;     // the colour field's text
    std::string user_name;
    std::string user_company;
    TSynth_Settings sound;
};

TPreferences_Values preferences_values(const TGlobal& settings);
// OK: stores everything, makes the chosen port the player's synchronisation port and posts
// msg_colors_changed with the stored colour count. A colour text that is no integer raises
// EConvertError after the start-up music, name, company and sound were stored; the colour count and
// the port then stay as they were.
void apply_preferences(TGlobal& settings, TPlayer& player, const TPreferences_Values& values);

// The choices the Sound group offers: the sample rates and the audio back ends with their captions
// (the first, empty name is the automatic choice).
extern const int sample_rates[4];
struct TAudio_Driver_Choice {
    const char* name;
    const char* caption;
};
extern const TAudio_Driver_Choice audio_driver_choices[4];
