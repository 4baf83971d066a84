#pragma once
// The rows of the event list window, as plain text so that the window and `velutone-cli events`
// show the same thing.
#include "MIDI_Container.h"

#include <array>
#include <string>

inline constexpr const char* event_list_caption = "List of MIDI events";
inline constexpr std::array<const char*, 6> event_list_columns = {"Time",   "Channel", "Event",
                                                                  "Byte 1", "Byte 2",  "Text"};

struct TEvent_Row {
    std::string time, channel, event, byte1, byte2, text;
};

TEvent_Row event_row(const TMIDI_Event& event);
// The same row's cells joined by tabs, appended to `out` without a line end: each field formatted
// once, straight into the text, for lists of a million rows.
void append_event_row(std::string& out, const TMIDI_Event& event);
// The row of the list's event i (0 <= i < count), the same text.
void append_event_row(std::string& out, const TMIDI_Container& list, int i);
// The rows of the list's events first..end-1, each followed by a line feed.
void append_event_rows(std::string& out, const TMIDI_Container& list, int first, int end);

// The window counts its rows in 16 bits: ERangeError when `count` rows would not fit.
void check_event_list_rows(int count);

// The rows joined by tabs, one line per event, with a caption line first (for the command line).
std::string event_list_text(const TMIDI_Container& list);
