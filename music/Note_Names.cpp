/*
 * Converts between note names and numbers as pitch class plus twelve times the octave. Reading
 * tries a plain number first, then splits the text into a name and an octave; writing does the
 * reverse with sharp names.
 */
#include "Note_Names.h"

#include "Number_Text.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::array<const char*, 12> sharp_names = {"c",  "c#", "d",  "d#", "e",  "f",
                                                     "f#", "g",  "g#", "a",  "a#", "b"};
constexpr std::array<const char*, 12> flat_names = {"c",  "db", "d",  "eb", "e",  "f",
                                                    "gb", "g",  "ab", "a",  "bb", "b"};

[[noreturn]] void invalid_name(const std::string& text) {
    throw EMusical_ConversionError(format_text("note_to_MIDI: not a valid note name: %s", text.c_str()));
}

bool is_name_character(char c) {
    return (c >= 'a' && c <= 'g') || c == '#';
}

} // namespace

int note_index(const std::string& name) {
    for (int i = 0; i < 12; ++i)
        if (name == sharp_names[i] || name == flat_names[i]) return i;
    // Only the listed spellings match, so "cb" and "e#" are refused.
    invalid_name(name);
}

int note_to_MIDI(const std::string& text) {
    if (auto number = try_parse_int64(text); number && *number >= 0 && *number <= 127)
        return static_cast<int>(*number);

    size_t prefix = 0;
    // The name ends at the first other character, usually the octave's digit; 'b' serves as both
    // note and flat sign.
    while (prefix < text.size() && is_name_character(text[prefix]))
        ++prefix;
    if (prefix == 0) invalid_name(text);

    std::int64_t pitch_class = note_index(text.substr(0, prefix));
    std::int64_t octave = prefix < text.size() ? parse_integer(text.substr(prefix)) : 0;
    std::int64_t note = pitch_class + 12 * octave;
    // "g10" is 7 + 120 = 127 and passes; "g#10" would be 128.
    if (note < 0 || note > 127) invalid_name(text);
    return static_cast<int>(note);
}

std::string MIDI_to_note(int note) {
    auto n = static_cast<unsigned>(note);
    if (n / 12 == 0) return sharp_names[n % 12];
    return format_text("%s%d", sharp_names[n % 12], static_cast<int>(n / 12));
}
