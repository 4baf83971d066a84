/*
 * Carries values between a TMIDI_Aspect and the texts and rows of its editing dialog, in both
 * directions. load_aspect turns an aspect into field texts, and store_aspect parses the edited
 * texts back, as note names for the notes aspect and as integers for the others. The duration
 * panel works on a separate list of rows: fill_durations builds it, the check functions tick rows
 * in it, and checked_durations turns it into the list that store_aspect accepts. No state is kept
 * here between calls; the caller holds the fields and rows.
 */
#include "MIDI_Aspect_Editing.h"

#include "Note_Names.h"
#include "Number_Text.h"
#include "User_Interface.h"
#include "Vector.h"
#include "Vector_Container.h"

#include <algorithm>
#include <optional>

const char* const no_vector_entry = "<none>";

namespace {

const char* const captions[] = {"Edit notes aspect", "Edit duration aspect", "Edit speed aspect",
                                "Edit time aspect"};
const char* const kind_names[] = {"notes aspect", "duration aspect", "speed aspect", "time aspect"};

bool is_notes(const TMIDI_Aspect& aspect) {
    return aspect.aspect_kind() == aspect_notes;
}

// Parsing goes through 64 bits so that a number too large for 32 is refused and not cut down:
// "3000000000" gives nullopt, the same as text that is no number.
std::optional<std::int32_t> read_integer(const std::string& text) {
    auto value = try_parse_int64(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// A name that cannot be read arrives as an exception; turning it into nullopt lets
// parse_aspect_value treat notes and integers alike.
std::optional<std::int32_t> read_note(const std::string& text) {
    try {
        return note_to_MIDI(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The minimum and maximum fields of the duration panel: an empty (or unreadable) field is -1.
int panel_bound(const std::string& text) {
    return read_integer(text).value_or(-1);
}

// Subtracting 1 flips the lowest set bit and the bits below it, so the AND is zero just when a
// single bit is set: 8 & 7 is 0, but 12 & 11 is 8. The d > 0 test keeps out 0, by which
// note_value_text could not divide.
bool is_power_of_two(int d) {
    return d > 0 && (d & (d - 1)) == 0;
}

// Durations count thirty-second notes: below 32 a fraction of a whole note, from 32 whole notes.
std::string note_value_text(int p) {
    // Exact only for powers of two, which fill_durations tests first: 4 gives "1/8", 32 gives "1"
    // and 64 gives "2".
    return p < 32 ? format_text("1/%d", 32 / p) : format_text("%d", p / 32);
}

} // namespace

std::string aspect_kind_name(int kind) {
    return kind >= 0 && kind < 4 ? kind_names[kind] : "";
}

TAspect_Editor_Fields load_aspect(const TMIDI_Aspect& aspect, const TVector_Container& vectors,
                                  const TAspect_Editor_Fields& previous) {
    // Starting from previous lets a field keep its text where nothing is assigned below: the
    // default text of a notes aspect, and a negative minimum or maximum of the other kinds.
    TAspect_Editor_Fields fields = previous;
    const int kind = aspect.aspect_kind();
    fields.caption = kind < 4 ? captions[kind] : "";
    if (is_notes(aspect)) {
        fields.allowed_low = MIDI_to_note(aspect.allowed_low());
        fields.allowed_high = MIDI_to_note(aspect.allowed_high());
        fields.minimum = MIDI_to_note(aspect.minimum());
        fields.maximum = MIDI_to_note(aspect.maximum());
        fields.default_enabled = false;
    } else {
        fields.allowed_low = format_d(aspect.allowed_low());
        fields.allowed_high = format_d(aspect.allowed_high());
        if (aspect.minimum() >= 0) fields.minimum = format_d(aspect.minimum());
        if (aspect.maximum() >= 0) fields.maximum = format_d(aspect.maximum());
        fields.default_enabled = true;
        fields.default_text = format_d(aspect.default_value());
    }
    fields.more_visible = kind == aspect_duration;
    fields.rescale = aspect.rescale();
    fields.vector_names = {no_vector_entry};
    fields.vector_selection = 0;
    for (int i = 0; i < vectors.count(); ++i)
        fields.vector_names.push_back(vectors.find_vector_by_index(i)->get_name());
    fields.dimension_enabled = {};
    fields.dimension = -1;
    if (TVector* vector = aspect.vector()) {
        for (int d = 0; d < 3; ++d)
            fields.dimension_enabled[static_cast<size_t>(d)] = vector->has_dimension(d);
        fields.dimension = aspect.dimension();
        // Entry 0 is the no-vector entry, so the search starts at 1. There is no early exit: if
        // two vectors share a name, the later one is shown as selected.
        for (size_t i = 1; i < fields.vector_names.size(); ++i)
            if (fields.vector_names[i] == vector->get_name()) fields.vector_selection = static_cast<int>(i);
    }
    return fields;
}

std::int32_t parse_aspect_value(const TMIDI_Aspect& aspect, const std::string& text) {
    const std::string kind = aspect_kind_name(aspect.aspect_kind());
    std::optional<std::int32_t> value = is_notes(aspect) ? read_note(text) : read_integer(text);
    if (!value) {
        show_message(format_text(is_notes(aspect)
                                     ? "Value for %s is not an note item. The minimum will be assumed."
                                     : "Value for %s is not an integer item. The minimum will be assumed.",
                                 kind.c_str()));
        return aspect.minimum();
    }
    // The message names the range the value must lie in: the aspect's own minimum and maximum would
    // tell the user of a time aspect "[-1..-1]".
    if (*value < aspect.allowed_low() || *value > aspect.allowed_high()) {
        show_message(format_text("Value for %s should be in the range [%d..%d]. The minimum will be assumed.",
                                 kind.c_str(), aspect.allowed_low(), aspect.allowed_high()));
        return aspect.minimum();
    }
    return *value;
}

void bind_aspect_vector(TMIDI_Aspect& aspect, const std::string& entry, const TVector_Container& vectors) {
    aspect.set_vector(entry == no_vector_entry ? nullptr : vectors.find_vector_by_name(entry));
}

void store_aspect(TMIDI_Aspect& aspect, const TAspect_Editor_Input& input, const TVector_Container& vectors) {
    aspect.set_vector(nullptr);
    if (input.vector_entry != no_vector_entry)
        aspect.set_vector(vectors.find_vector_by_name(input.vector_entry));
    // An empty field is stored as -1 without a message. parse_aspect_value falls back on the
    // aspect's current minimum, so an unreadable minimum keeps the old one, while an unreadable
    // maximum or default takes the one just stored: where 10 is allowed, "10" and "abc" give 10
    // and 10.
    aspect.set_minimum(input.minimum.empty() ? -1 : parse_aspect_value(aspect, input.minimum));
    aspect.set_maximum(input.maximum.empty() ? -1 : parse_aspect_value(aspect, input.maximum));
    if (!is_notes(aspect)) aspect.set_default_value(parse_aspect_value(aspect, input.default_text));
    aspect.set_rescale(input.rescale);
    // Must come after the binding, because set_vector makes the aspect take over the vector's
    // selected dimension. An input of -1 leaves that one in place.
    if (input.dimension >= 0 && input.dimension <= 2) aspect.set_dimension(input.dimension);
    std::vector<std::uint8_t> limits;
    // Values that do not fit a byte are dropped silently, and the size test stops at 255 entries
    // because set_limits throws beyond that. With all 256 rows from 0 to 255 checked, the last
    // one, 255, is left out.
    for (int d : input.durations)
        if (d >= 0 && d <= 255 && limits.size() < TMIDI_Aspect::max_limits)
            limits.push_back(static_cast<std::uint8_t>(d));
    aspect.set_limits(limits);
}

std::vector<TDuration_Row> fill_durations(const std::string& minimum_text, const std::string& maximum_text,
                                          const std::vector<std::uint8_t>& limits) {
    // An empty minimum reads as -1 and is raised to 0, but an empty maximum stays -1, so the loop
    // does not run and there are no rows. Fields 4 and 8 give five rows, of which 4 and 8 get the
    // note values "1/8" and "1/4".
    const int lower = std::max(panel_bound(minimum_text), 0);
    const int upper = std::min(panel_bound(maximum_text), 255);
    std::vector<TDuration_Row> rows;
    for (int d = lower; d <= upper; ++d) {
        TDuration_Row row;
        row.duration = d;
        if (is_power_of_two(d)) row.note_value = note_value_text(d);
        row.checked = std::find(limits.begin(), limits.end(), d) != limits.end();
        rows.push_back(row);
    }
    return rows;
}

void check_exact_durations(std::vector<TDuration_Row>& rows) {
    for (TDuration_Row& row : rows)
        if (is_power_of_two(row.duration)) row.checked = true;
}

void check_multiple_durations(std::vector<TDuration_Row>& rows, int selected_row) {
    if (selected_row < 0 || selected_row >= static_cast<int>(rows.size())) {
        show_message("You have to select a duration first before you can select its multiples");
        return;
    }
    // The selection is a row index, not a duration: when the rows start at 4, row 2 stands for
    // duration 6, and 6, 12, 18 and so on get checked. A base of 0 is tested apart because a
    // remainder by 0 is undefined.
    const int base = rows[static_cast<size_t>(selected_row)].duration;
    for (TDuration_Row& row : rows)
        // The multiples of 0 are 0 alone.
        if (base == 0 ? row.duration == 0 : row.duration >= base && row.duration % base == 0)
            row.checked = true;
}

void check_all_durations(std::vector<TDuration_Row>& rows, bool checked) {
    for (TDuration_Row& row : rows)
        row.checked = checked;
}

// Row order is kept, so rows from fill_durations give an ascending list, the order in which limits
// are stored.
std::vector<int> checked_durations(const std::vector<TDuration_Row>& rows) {
    std::vector<int> result;
    for (const TDuration_Row& row : rows)
        if (row.checked) result.push_back(row.duration);
    return result;
}
