/*
 * Turns a text definition into twelve membership flags and maps positions 0..127 to notes of the
 * scale. set_scale fills the flags; set_range_by_index then fixes the range and rebuilds the note
 * table from them through note_at. note_for_index only looks up that table, so a changed
 * definition, member or tonica reaches it after the range is set again.
 */
#include "Musical_Scale.h"

#include "Checked.h"
#include "Note_Names.h"
#include "Number_Text.h"
#include "String_Functions.h"

namespace {

// A tonica or dominant is a bare pitch class; "c4" names a note, not a key.
std::uint8_t pitch_class_of(const std::string& name, const char* what) {
    // Octave 0 passes as well, since "c" and "c0" both give 0; "c1" gives 12 and is refused.
    int value = note_to_MIDI(name);
    if (value > 11)
        throw ERangeError(
            format_text("The %s \"%s\" must be a note name without octave", what, name.c_str()));
    return static_cast<std::uint8_t>(value);
}

std::uint8_t checked_pitch_class(int value) {
    if (value < 0 || value > 11) throw ERangeError(range_check_error_text);
    return static_cast<std::uint8_t>(value);
}

} // namespace

TMusical_Scale::TMusical_Scale(const std::string& name, const std::string& definition) : name_(name) {
    // The definition has to come before the range, because setting the range fills the note table
    // from the members.
    set_scale(definition);
    set_range("c4", "c6");
}

void TMusical_Scale::set_scale(const std::string& definition) {
    std::string rest = definition;
    std::uint8_t tonica = pitch_class_of(split_at(rest, ':'), "tonica");
    std::uint8_t dominant = pitch_class_of(split_at(rest, ':'), "dominant");

    // The tonica becomes a member only when the steps lead back to it: "c:g: 2 2 1 2 2 2 1" marks
    // 2, 4, 5, 7, 9, 11 and at last 0, seven in all.
    std::array<bool, 12> members{};
    std::int16_t count = 0;
    int current = tonica;
    while (!rest.empty()) {
        int step = parse_integer(split_at(rest, ' '));
        if (step < 1 || step > 11)
            throw EMusical_ScaleError("The sum of the distances is greater than the size of an octave (12)");
        current = (current + step) % 12;
        count = checked_add<std::int16_t>(count, 1);
        members[current] = true;
    }

    // Nothing is assigned until the whole definition has been parsed, so an exception above leaves
    // the old scale intact.
    tonica_ = tonica;
    dominant_ = dominant;
    members_ = members;
    notes_per_octave_ = count;
}

std::string TMusical_Scale::format_scale() const {
    std::string text = MIDI_to_note(tonica_) + ":" + MIDI_to_note(dominant_) + ":";
    int gap = 1;
    // The walk ends on the tonica an octave up, so its closing step is written too: tonica 0 with
    // members 0, 4 and 7 gives 4 3 5.
    for (int p = tonica_ + 1; p <= tonica_ + 12; ++p) {
        if (members_[p % 12]) {
            text += format_text(" %d", gap);
            gap = 1;
        } else {
            ++gap;
        }
    }
    return text;
}

void TMusical_Scale::set_range(const std::string& low_name, const std::string& high_name) {
    set_range_by_index(note_to_MIDI(low_name), note_to_MIDI(high_name));
}

void TMusical_Scale::set_range_by_index(int low, int high) {
    if (low < 0 || low > 127 || high < 0 || high > 127) throw ERangeError(range_check_error_text);
    if (low > high) throw EMusical_ScaleError("Minimum >= Maximum. In: TMusical_Scale.set_range_by_index");
    low_note_ = static_cast<std::uint8_t>(low);
    high_note_ = static_cast<std::uint8_t>(high);
    for (int i = 0; i < 128; ++i)
        note_table_[i] = checked_narrow<std::uint8_t>(note_at(i));
}

int TMusical_Scale::members_between(int first_class, int last_class) const {
    int count = 0;
    for (int p = first_class; p <= last_class; ++p)
        if (members_[p]) ++count;
    return count;
}

int TMusical_Scale::note_count() const {
    int low_octave = low_note_ / 12, high_octave = high_note_ / 12;
    if (low_octave == high_octave) return members_between(low_note_ % 12, high_note_ % 12);
    // The rest of the lowest octave, the start of the highest and the full octaves between: for
    // c4..c6 (48..72) in major that is 7 + 1 + 7 * 1 = 15.
    return members_between(low_note_ % 12, 11) + members_between(0, high_note_ % 12) +
           notes_per_octave_ * (high_octave - low_octave - 1);
}

int TMusical_Scale::scale_top() const {
    int count = note_count();
    if (count <= 0)
        throw ERangeError(format_text("The range %s to %s holds no note of the scale %s",
                                      MIDI_to_note(low_note_).c_str(), MIDI_to_note(high_note_).c_str(),
                                      name_.c_str()));
    return count - 1;
}

int TMusical_Scale::note_at(int position) const {
    // Positions count from low_note_, and those outside the scale notes clamp to the ends of the
    // range. In major over c4..c6, position 50 walks two members up from 48 to 52, position 62
    // reaches 72, and 63 is clamped to 72.
    if (position < low_note_) return low_note_;
    if (position > low_note_ + note_count() - 1) return high_note_;
    // The editor can clear every member without touching notes_per_octave; there is nothing to walk to.
    if (members_ == std::array<bool, 12>{}) return high_note_;
    int n = low_note_;
    for (int k = position - low_note_; k > 0; --k) {
        do {
            ++n;
        } while (!is_member(n));
    }
    return n;
}

std::uint8_t TMusical_Scale::note_for_index(int position) const {
    if (position < 0 || position > 127) throw ERangeError(range_check_error_text);
    return note_table_[position];
}

void TMusical_Scale::set_tonica(int new_tonica) {
    std::uint8_t tonica = checked_pitch_class(new_tonica);
    // The upward distance; adding 12 keeps the remainder from going negative, so 7 to 2 gives 7.
    // The flags go into a second array because shifting in place would overwrite ones still to be
    // read.
    int d = (tonica - tonica_ + 12) % 12;
    std::array<bool, 12> moved{};
    for (int p = 0; p < 12; ++p)
        moved[(p + d) % 12] = members_[p];
    members_ = moved;
    dominant_ = static_cast<std::uint8_t>((dominant_ + d) % 12);
    tonica_ = tonica;
}

void TMusical_Scale::set_tonica_only(int tonica) {
    tonica_ = checked_pitch_class(tonica);
}

void TMusical_Scale::set_dominant(int dominant) {
    dominant_ = checked_pitch_class(dominant);
}
