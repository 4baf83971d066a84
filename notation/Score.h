#pragma once
// A piece as notation: the event list's notes quantised on its thirty-second-note grid into the
// measures of the piece's meter, one part per channel with music. Within a part, notes that start
// and end together form a chord, and chords that overlap go to voices of their own, so that every
// voice is a plain sequence of chords and rests that fills its measures. A chord longer than a
// written value, or one crossing a bar line, becomes tied pieces.
#include "MIDI_Container.h"

#include <cstdint>
#include <string>
#include <vector>

// Thirty-second notes per quarter note: the grid of the event list and the file's division.
inline constexpr int score_divisions = 8;

struct TScore_Note {
    int pitch = 60; // MIDI note number
    int velocity = 64;
    bool operator==(const TScore_Note&) const = default;
};

// One written value: a chord (notes low to high) or a rest (no notes).
struct TScore_Element {
    int duration = 0;               // thirty-second notes, one written value (see written_value)
    std::vector<TScore_Note> notes; // empty: a rest
    bool tie_from_previous = false;
    bool tie_to_next = false;
    bool whole_measure_rest = false;
};

struct TScore_Voice {
    int number = 1; // 1-based
    std::vector<TScore_Element> elements;
};

struct TScore_Measure {
    std::vector<TScore_Voice> voices; // voice 1 always, further voices only where they have notes
};

struct TScore_Part {
    int channel = 1;
    std::string name;       // the channel's name (track-name meta event)
    std::string instrument; // the instrument name (instrument-name meta event)
    int program = 0;        // General MIDI program 0..127
    std::vector<TScore_Measure> measures;
};

struct TScore {
    int beats = 4;
    int beat_type = 4;       // the denominator: 1, 2, 4 .. 32
    int tempo = 120;         // quarter notes per minute
    int measure_length = 32; // thirty-second notes
    int fifths = 0;
    std::string copyright;
    std::vector<TScore_Part> parts;
};

// A written value: its note type ("whole", "half", "quarter", "eighth", "16th", "32nd", "breve")
// and dots; `valid` is false for durations that need ties.
struct TWritten_Value {
    bool valid = false;
    const char* type = "";
    int dots = 0;
};
TWritten_Value written_value(int duration);

// Builds the score of the event list. Notes of zero length are left out (they make no sound).
TScore make_score(const TMIDI_Container& events, int fifths);
