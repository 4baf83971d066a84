/*
 * Carries the preferences between the settings object and the plain values of the dialog, in both
 * directions. Storing also informs the player and the window, so a change takes effect at once
 * where they act on it.
 */
#include "Preferences_Settings.h"

#include "Checked.h"
#include "Number_Text.h"
#include "Player.h"
#include "User_Interface.h"
#include "Window_Messages.h"

const int sample_rates[4] = {22050, 44100, 48000, 96000};
const TAudio_Driver_Choice audio_driver_choices[4] = {
    {"", "Automatic"}, {"pulseaudio", "PulseAudio / PipeWire"}, {"alsa", "ALSA"}, {"jack", "JACK"}};

TPreferences_Values preferences_values(const TGlobal& settings) {
    TPreferences_Values values;
    values.splash_music = settings.splash_music();
    values.midi_out_port = settings.midi_out_port();
    values.colors = format_text("%d", settings.colors_setting());
    values.user_name = settings.user_name();
    values.user_company = settings.user_company();
    values.sound = settings.sound();
    return values;
}

void apply_preferences(TGlobal& settings, TPlayer& player, const TPreferences_Values& values) {
    settings.set_splash_music(values.splash_music);
    settings.set_user_name(values.user_name);
    settings.set_user_company(values.user_company);
    settings.set_sound(values.sound);
    settings.set_colors(parse_integer(values.colors));
    // A negative port means that none is selected; the stored port and the player's port then stay
    // unchanged.
    if (values.midi_out_port >= 0) {
        settings.set_midi_out_port(checked_narrow<std::int16_t>(values.midi_out_port));
        player.set_sync_port(values.midi_out_port);
    }
    // Posted last, so that the message carries the count just stored, and also when no port was
    // selected.
    post_message(msg_colors_changed, 0, settings.colors_setting());
}
