#pragma once
// What the aspect editor computes, as plain functions its dialog calls: the texts it shows of an
// aspect, the reading of its value fields with their messages, OK's write-back in its fixed order, and
// the rows of the duration panel with its four buttons.
#include "MIDI_Aspect.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TVector_Container;

extern const char* const no_vector_entry; // "<none>"

// The dialog's controls as texts and states.
struct TAspect_Editor_Fields {
    std::string caption;
    std::string allowed_low, allowed_high; // the "Allowed" labels
    std::string minimum, maximum, default_text;
    bool default_enabled = true;
    bool more_visible = false; // the duration panel's button
    bool rescale = false;
    std::vector<std::string> vector_names; // "<none>" first, then the vectors in list order
    int vector_selection = 0;
    std::array<bool, 3> dimension_enabled{};
    int dimension = -1; // the checked button, -1 none
};

// "notes aspect", "duration aspect", ...
std::string aspect_kind_name(int kind);
// previous holds what the fields showed: a negative minimum or maximum of a plain number aspect
// (the time aspect's "not set") leaves that field's text as it was.
TAspect_Editor_Fields load_aspect(const TMIDI_Aspect& aspect, const TVector_Container& vectors,
                                  const TAspect_Editor_Fields& previous = {});

// A minimum, maximum or default text: a note name for the notes aspect, else a decimal integer. A text
// that cannot be read, or a value outside the allowed range, is told to the user and gives the
// aspect's current minimum.
std::int32_t parse_aspect_value(const TMIDI_Aspect& aspect, const std::string& text);

// The vector box's choice, bound at once (and not undone by Cancel); a name that no longer exists
// binds nothing.
void bind_aspect_vector(TMIDI_Aspect& aspect, const std::string& entry, const TVector_Container& vectors);

// What OK reads from the dialog.
struct TAspect_Editor_Input {
    std::string vector_entry = no_vector_entry;
    std::string minimum, maximum, default_text;
    bool rescale = false;
    int dimension = -1;
    std::vector<int> durations; // the checked rows, in row order; empty when the panel is closed
};
// OK: binding, minimum (stored before the maximum is read), maximum, default (not for notes),
// rescale, dimension, duration list.
void store_aspect(TMIDI_Aspect& aspect, const TAspect_Editor_Input& input, const TVector_Container& vectors);

// One row of the duration panel.
struct TDuration_Row {
    int duration = 0;
    std::string note_value; // "1/8", "1", "2" for the powers of two, else empty
    bool checked = false;
};

// The rows from the minimum to the maximum field (each read as an integer, -1 when empty), checked
// where the duration is in limits. Durations are stored in one byte, so rows stay within 0..255.
std::vector<TDuration_Row> fill_durations(const std::string& minimum_text, const std::string& maximum_text,
                                          const std::vector<std::uint8_t>& limits);
// "&Exact": every power of two is checked besides what already is.
void check_exact_durations(std::vector<TDuration_Row>& rows);
// "&Multiples" of the selected row (-1: none, which is told to the user).
void check_multiple_durations(std::vector<TDuration_Row>& rows, int selected_row);
// "Select &all" and "Select &none".
void check_all_durations(std::vector<TDuration_Row>& rows, bool checked);
std::vector<int> checked_durations(const std::vector<TDuration_Row>& rows);
