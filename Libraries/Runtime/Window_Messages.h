#pragma once
// Numbers of the notifications posted to the main window (post_message). They sit on the window
// system's user-message base 1024 and must not change: every poster and the main window agree on them.
constexpr int msg_song_position = 2056;       // first: index of the next event, second: song position
constexpr int msg_vectors_changed = 2057;
constexpr int msg_music_ended = 2058;
constexpr int msg_generation_channel = 2059;  // first: channel 1..16, second: steps of that channel
constexpr int msg_generation_progress = 2060; // second: position reached
constexpr int msg_event_list_hidden = 2061;
constexpr int msg_piano_roll_hidden = 2062;
constexpr int msg_patch_changed = 2063;       // first: channel, second: program number
constexpr int msg_plotter_closed = 2064;
constexpr int msg_colors_changed = 2065;      // second: colour count
constexpr int msg_channel_toggle = 2066;      // first: channel
constexpr int msg_channel_solo = 2067;        // first: channel
constexpr int msg_channel_all_on = 2068;
// Never posted: the channel list calls the channel handler with them directly.
constexpr int msg_channel_on = 2069;
constexpr int msg_channel_off = 2070;
// The player's timer thread hands its error report to the UI thread, which shows the player's text.
constexpr int msg_player_error = 2071;
