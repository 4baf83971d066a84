/*
 * Checks the conversion between note numbers 0 to 127 and names such as "c#4", in both directions.
 * A name is a lower-case pitch class and an optional octave, and the number is octave * 12 + pitch
 * class. The tests also keep two failures apart: text that is no note, and a note whose octave is
 * no integer.
 */
#include "Note_Names.h"

#include <gtest/gtest.h>

namespace {

struct TName_Case {
    const char* text;
    int note;
};

TEST(Note_Names, ReadsNumbersAndNames) {
    // Without an octave the note lies in octave 0. "c#4" is 4 * 12 + 1 = 49, and "g10" is 10 * 12
    // + 7 = 127, the highest note. Digits alone are taken as the number itself.
    const TName_Case cases[] = {
        {"c", 0},     {"c0", 0}, {"c#4", 49}, {"db4", 49}, {"g10", 127}, {"60", 60},  {"0", 0},
        {"127", 127}, {"b", 11}, {"a#3", 46}, {"bb3", 46}, {"e5", 64},   {"gb2", 30}, {"c5", 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(note_to_MIDI(c.text), c.note) << c.text;
}

// "g#10" is well formed but would be 128, one above the highest note.
TEST(Note_Names, RefusesWhatIsNoNoteWithTheConversionError) {
    // 128 is no note number, and as a name it has no pitch-class prefix.
    for (const char* text : {"g#10", "C4", "128", "", "h", "#", "cd4", "c-1", "-5", "x4"})
        EXPECT_THROW(note_to_MIDI(text), EMusical_ConversionError) << text;
}

TEST(Note_Names, QuotesTheTextInTheMessage) {
    try {
        note_to_MIDI("C4");
        FAIL();
    } catch (const EMusical_ConversionError& error) {
        EXPECT_STREQ(error.what(), "note_to_MIDI: not a valid note name: C4");
    }
}

TEST(Note_Names, AnOctaveThatIsNoIntegerIsAFormatError) {
    for (const char* text : {"c4x", "c#x", "d 4 5"})
        EXPECT_THROW(note_to_MIDI(text), EConvertError) << text;
}

TEST(Note_Names, IndexMatchesBothSpellingsOnly) {
    const std::pair<const char*, int> cases[] = {{"c", 0},  {"c#", 1},  {"db", 1},  {"d#", 3},
                                                 {"eb", 3}, {"f#", 6},  {"gb", 6},  {"g#", 8},
                                                 {"ab", 8}, {"a#", 10}, {"bb", 10}, {"b", 11}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(note_index(name), index) << name;
    for (const char* name : {"e#", "fb", "cb", "C", "c4", ""})
        EXPECT_THROW(note_index(name), EMusical_ConversionError);
}

TEST(Note_Names, WritesSharpSpellingsWithOctaveAboveZero) {
    // Octave 0 is written without its digit, so 11 is "b" and 12 is "c1".
    const std::pair<int, const char*> cases[] = {{0, "c"},    {11, "b"},    {12, "c1"},  {60, "c5"},
                                                 {61, "c#5"}, {127, "g10"}, {49, "c#4"}, {70, "a#5"}};
    for (const auto& [note, name] : cases)
        EXPECT_EQ(MIDI_to_note(note), name) << note;
}

TEST(Note_Names, EveryNoteReadsBackFromItsName) {
    for (int n = 0; n <= 127; ++n)
        EXPECT_EQ(note_to_MIDI(MIDI_to_note(n)), n);
}

} // namespace
