/*
 * Checks how an event list becomes a score of parts, measures, voices and tied values. Notes are
 * described by start, length and pitch, fill() turns them into events, make_score() converts the
 * list, and part_text() renders one part as a line, so that a whole layout is compared as one
 * string. Times count thirty-seconds: a quarter is 8, a 4/4 measure 32. What the text leaves out,
 * such as names, meter and velocities, is read from the score's fields.
 */
#include "Score.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {
// The defaults let a case give three numbers: {0, 8, 60} is a quarter on channel 1 at velocity
// 100.
struct TNote_Spec {
    int start, length, pitch;
    int channel = 1;
    int velocity = 100;
};

// An event list as composition leaves it: the channel's start events, then note-ons and note-offs
// in time order.
void fill(TMIDI_Container& list, const std::vector<TNote_Spec>& notes, int beats = 4,
          int denominator_index = 2) {
    // The denominator is given as a power of two: index 2 means quarters, index 3 eighths.
    list.set_meter(beats, denominator_index);
    list.set_tempo(120);
    for (int c = 1; c <= 16; ++c) {
        bool used = false;
        for (const auto& n : notes)
            used = used || n.channel == c;
        // A channel gets start events only if a note uses it. A test that needs a silent channel
        // has to insert its start itself.
        if (used) list.insert_channel_start(c, 40, "Violin", "Tune " + std::to_string(c));
    }
    for (const auto& n : notes) {
        // With the cursor reset before both insertions, a case may list its notes in any order of
        // time.
        list.reset_cursor();
        list.insert_after_equals(std::make_unique<TNote_On>(n.start, n.channel, n.pitch, n.velocity));
        list.reset_cursor();
        list.insert_before_equals(std::make_unique<TNote_Off>(n.start + n.length, n.channel, n.pitch));
    }
}

// A voice as text, one element a word: "c60:8" a note of a quarter, "r:8" a rest, "[60,64]:8" a
// chord, "~" before a word tied from the previous one, "~" after it tied to the next, "R" a measure rest.
std::string voice_text(const TScore_Voice& voice) {
    std::ostringstream out;
    for (const auto& e : voice.elements) {
        // Nothing has been written yet at the first element, so the separating blank goes before
        // the later ones only.
        if (out.tellp() > 0) out << ' ';
        if (e.tie_from_previous) out << '~';
        // A measure rest is printed without a duration, which keeps it distinct from a plain rest
        // that happens to fill the measure, such as "r:32".
        if (e.whole_measure_rest) {
            out << 'R';
            continue;
        }
        if (e.notes.empty())
            out << 'r';
        else if (e.notes.size() == 1)
            out << e.notes[0].pitch;
        else {
            out << '[';
            // Pitches are printed in stored order, so the expected "[60,64,67]" for notes given as
            // 64, 60, 67 also requires the chord to be sorted.
            for (std::size_t i = 0; i < e.notes.size(); ++i)
                out << (i ? "," : "") << e.notes[i].pitch;
            out << ']';
        }
        out << ':' << e.duration;
        if (e.tie_to_next) out << '~';
    }
    return out.str();
}

// Every measure of the first part, voices separated by " | ", measures by " / ".
std::string part_text(const TScore& score, std::size_t part = 0) {
    std::string text;
    // at() throws for a part that does not exist, which fails the test instead of reading past the
    // end.
    for (const auto& m : score.parts.at(part).measures) {
        if (!text.empty()) text += " / ";
        for (std::size_t v = 0; v < m.voices.size(); ++v) {
            if (v) text += " | ";
            text += voice_text(m.voices[v]);
        }
    }
    return text;
}

struct TScore_Case {
    const char* what;
    std::vector<TNote_Spec> notes;
    int beats, denominator_index;
    const char* expected;
};

class Score_Test : public ::testing::TestWithParam<TScore_Case> {};

TEST_P(Score_Test, NotesFallIntoMeasuresVoicesAndTies) {
    const TScore_Case& c = GetParam();
    TMIDI_Container list;
    fill(list, c.notes, c.beats, c.denominator_index);
    EXPECT_EQ(part_text(make_score(list, 0)), c.expected) << c.what;
}

// A few cases traced: the note of 16 starting at 24 has 8 left before the bar line at 32, so it
// becomes 8 tied to 8. A length of 20 has no single written value and is split into 16 and 4. A
// 3/8 measure is 3 * 4 = 12, so notes at 0 and 24 leave the second measure empty. The note from 16
// to 80 covers 16, a full 32 and 16 again.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Score_Test,
    ::testing::Values(TScore_Case{"a c major scale in quarters over two 4/4 measures",
                                  {{0, 8, 60},
                                   {8, 8, 62},
                                   {16, 8, 64},
                                   {24, 8, 65},
                                   {32, 8, 67},
                                   {40, 8, 69},
                                   {48, 8, 71},
                                   {56, 8, 72}},
                                  4,
                                  2,
                                  "60:8 62:8 64:8 65:8 / 67:8 69:8 71:8 72:8"},
                      TScore_Case{"a half note starting on the last beat is tied over the bar line",
                                  {{24, 16, 60}},
                                  4,
                                  2,
                                  "r:24 60:8~ / ~60:8 r:24"},
                      TScore_Case{"three notes starting and ending together are one chord",
                                  {{0, 8, 64}, {0, 8, 60}, {0, 8, 67}},
                                  4,
                                  2,
                                  "[60,64,67]:8 r:24"},
                      TScore_Case{"a rest between two notes, and a value that needs a tie inside the measure",
                                  {{0, 4, 60}, {8, 20, 62}},
                                  4,
                                  2,
                                  "60:4 r:4 62:16~ ~62:4 r:4"},
                      TScore_Case{
                          "3/8: measures of twelve thirty-seconds, an empty measure is a measure rest",
                          {{0, 12, 60}, {24, 6, 62}},
                          3,
                          3,
                          "60:12 / R / 62:6 r:6"},
                      TScore_Case{"a note that starts while another sounds goes to a second voice",
                                  {{0, 16, 60}, {8, 8, 67}},
                                  4,
                                  2,
                                  "60:16 r:16 | r:8 67:8 r:16"},
                      TScore_Case{"a note across a whole measure is tied into it and out of it",
                                  {{16, 64, 60}},
                                  4,
                                  2,
                                  "r:16 60:16~ / ~60:32~ / ~60:16 r:16"}));

TEST(Score, PartsAreChannelsWithMusicAndCarryTheirNamesAndProgram) {
    TMIDI_Container list;
    fill(list, {{0, 8, 60, 3}, {0, 8, 48, 5}}, 3, 2);
    // Channel 7 gets start events but no note, so it must not become a part.
    list.insert_channel_start(7, 1, "Piano", "Silent");
    const TScore score = make_score(list, -1);
    ASSERT_EQ(score.parts.size(), 2u);
    EXPECT_EQ(score.parts[0].channel, 3);
    EXPECT_EQ(score.parts[0].name, "Tune 3");
    EXPECT_EQ(score.parts[0].instrument, "Violin");
    EXPECT_EQ(score.parts[0].program, 40);
    EXPECT_EQ(score.parts[1].channel, 5);
    EXPECT_EQ(score.beats, 3);
    EXPECT_EQ(score.beat_type, 4);
    EXPECT_EQ(score.measure_length, 24);
    EXPECT_EQ(score.tempo, 120);
    EXPECT_EQ(score.fifths, -1);
}

TEST(Score, EveryPartHasTheMeasuresOfTheLongestAndVelocitiesStayWithTheirNotes) {
    TMIDI_Container list;
    // The note on channel 2 at 64 falls into the third measure, 64 / 32 = 2 counted from zero.
    // Channel 1 ends in its first measure and must be filled up to three.
    fill(list, {{0, 8, 60, 1, 90}, {0, 8, 64, 1, 40}, {64, 8, 50, 2, 70}});
    const TScore score = make_score(list, 0);
    ASSERT_EQ(score.parts.size(), 2u);
    EXPECT_EQ(score.parts[0].measures.size(), 3u);
    EXPECT_EQ(score.parts[1].measures.size(), 3u);
    // Two notes of one chord carry different velocities, 90 and 40, which must not be merged or
    // swapped.
    const auto& chord = score.parts[0].measures[0].voices[0].elements[0].notes;
    EXPECT_EQ(chord, (std::vector<TScore_Note>{{60, 90}, {64, 40}}));
    EXPECT_EQ(part_text(score, 1), "R / R / 50:8 r:24");
}

TEST(Score, WrittenValues) {
    // A dot adds half the value: 3 is 2 + 1, 12 is 8 + 4, 24 is 16 + 8. Neither 5 nor 20 is a
    // plain or dotted value, so they are reported invalid with an empty type and no dots.
    struct {
        int duration;
        bool valid;
        std::string type;
        int dots;
    } cases[] = {{1, true, "32nd", 0},     {3, true, "16th", 1},  {8, true, "quarter", 0},
                 {12, true, "quarter", 1}, {24, true, "half", 1}, {32, true, "whole", 0},
                 {5, false, "", 0},        {20, false, "", 0}};
    for (const auto& c : cases) {
        const TWritten_Value v = written_value(c.duration);
        EXPECT_EQ(v.valid, c.valid) << c.duration;
        EXPECT_EQ(v.type, c.type) << c.duration;
        EXPECT_EQ(v.dots, c.dots) << c.duration;
    }
}
} // namespace
