#pragma once
// The piano roll's geometry without widgets: where octave bands, note bars and the song-position line
// go for a drawing area of a given size. Pitch runs upwards, time to the right after a margin that
// holds the octave labels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TMIDI_Container;

constexpr int roll_margin = 40;

// offset + (v - lo) / (hi - lo) * span, rounded half to even, as a 16-bit coordinate.
std::int16_t roll_map(long double v, long double lo, long double span, long double offset, long double hi);

// Time from the note-on at position i to the first later event with the same first data byte and a
// second data byte of 0 (whatever its channel); 0 when there is none.
std::int32_t note_length(const TMIDI_Container& events, int i);

struct TOctave_Band {
    int y1, y2; // y1 is the band's lower edge (lower pitch), y2 its upper one
    int band;   // 0, 1, 2, ... from the tonica upwards
    std::string label;
};

// Bands of twelve notes from the tonica up to note 127, labelled with the tonica's name and the band.
std::vector<TOctave_Band> octave_bands(int tonica, const std::string& tonica_name, int height);

struct TNote_Bar {
    int x0, x1, y;
    int channel;
    int event; // position of the note-on in the list
};

// One bar per sounding note-on; none when the last event is at time 0 (no time axis to map onto).
std::vector<TNote_Bar> note_bars(const TMIDI_Container& events, int width, int height);

// H div 128, at least one pixel.
int roll_pen_width(int height);

// The x of the song position t; the margin when the list has no time axis.
int roll_position_x(std::int32_t t, int width, std::int32_t last_time);

// The bar under (x, y) within a few pixels, the last drawn (topmost) first; -1 when none.
int bar_at(const std::vector<TNote_Bar>& bars, int x, int y, int pen_width);
