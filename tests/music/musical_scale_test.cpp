/*
 * Checks how a scale is read from text of the form tonica, dominant and steps, and how it turns
 * positions into notes. The steps, added up from the tonica, mark the member pitch classes, and
 * format_scale turns these back into text. A separate note table, laid out by set_range or
 * set_range_by_index, serves note_for_index. Moving the tonica changes the members at once but not
 * this table, so a range has to be set again afterwards.
 */
#include "Musical_Scale.h"

#include "Checked.h"
#include "Note_Names.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the members in rising order from c, wherever the tonica is, so scales with different
// tonicas can be compared directly.
std::vector<int> member_classes(const TMusical_Scale& scale) {
    std::vector<int> classes;
    for (int p = 0; p < 12; ++p)
        if (scale.is_member(p)) classes.push_back(p);
    return classes;
}

TEST(Musical_Scale, ReadsTheMajorDefinitionAndWritesItBack) {
    // The steps lead from 0 to 2, 4, 5, 7, 9, 11 and 12, where the last is the tonica again. No
    // range is set here: 48 to 72 is what a new scale starts with.
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    EXPECT_EQ(member_classes(scale), (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ(scale.notes_per_octave(), 7);
    EXPECT_EQ(scale.tonica(), 0);
    EXPECT_EQ(scale.dominant(), 7);
    EXPECT_EQ(scale.format_scale(), "c:g: 2 2 1 2 2 2 1");
    EXPECT_EQ(scale.low_note(), 48);
    EXPECT_EQ(scale.high_note(), 72);
}

TEST(Musical_Scale, DefinitionsRoundTripThroughTheirText) {
    struct TCase {
        const char* definition;
        const char* formatted;
    };
    // The formatted text is a normal form: single spaces, none round the colons, and sharps in
    // place of flats, so "db" comes back as "c#".
    const TCase cases[] = {
        {"c:g: 2 2 1 2 2 2 1", "c:g: 2 2 1 2 2 2 1"},
        {"c:g: 2  2 1 2 2 2 1", "c:g: 2 2 1 2 2 2 1"},
        {" a : e :  2 1 2 2 1 2 2 ", "a:e: 2 1 2 2 1 2 2"},
        {"db:ab: 2 2 1 2 2 2 1", "c#:g#: 2 2 1 2 2 2 1"},
        // Steps that stop short of the octave leave the tonica out; the text then ends at the last member.
        {"c:g: 2 2", "c:g: 2 2"},
        {"d:a: 1 1 1 1 1 1 1 1 1 1 1 1", "d:a: 1 1 1 1 1 1 1 1 1 1 1 1"},
        {"c:c:", "c:c:"},
    };
    for (const auto& c : cases) {
        TMusical_Scale scale("s", c.definition);
        EXPECT_EQ(scale.format_scale(), c.formatted) << c.definition;
        TMusical_Scale again("s", scale.format_scale());
        EXPECT_EQ(member_classes(again), member_classes(scale)) << c.definition;
    }
}

TEST(Musical_Scale, CountsStepsEvenWhenPitchClassesRepeat) {
    // Seven steps of 2 reach 2, 4, 6, 8, 10, 0 and 2 again. That makes six different members, but
    // notes_per_octave counts the seven steps.
    TMusical_Scale scale("whole", "c:g: 2 2 2 2 2 2 2");
    EXPECT_EQ(scale.notes_per_octave(), 7);
    EXPECT_EQ(member_classes(scale), (std::vector<int>{0, 2, 4, 6, 8, 10}));
}

// A refused definition must leave the scale as it was, which the format_scale check after the
// throws confirms. The names before the colons stand for pitch classes, so "c4" (48) and "g1" (19)
// are readable notes but out of range.
TEST(Musical_Scale, RefusesBadDefinitionsAndKeepsTheOldOne) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    EXPECT_THROW(scale.set_scale("c:g: 2 0 1"), EMusical_ScaleError);
    EXPECT_THROW(scale.set_scale("c:g: 12"), EMusical_ScaleError);
    EXPECT_THROW(scale.set_scale("c:g: 2 x"), EConvertError);
    EXPECT_THROW(scale.set_scale("C:g: 2"), EMusical_ConversionError);
    EXPECT_THROW(scale.set_scale("c4:g: 2"), ERangeError);
    EXPECT_THROW(scale.set_scale("c:g1: 2"), ERangeError);
    EXPECT_EQ(scale.format_scale(), "c:g: 2 2 1 2 2 2 1");
    try {
        scale.set_scale("c:g: 2 2 12");
    } catch (const EMusical_ScaleError& error) {
        EXPECT_STREQ(error.what(), "The sum of the distances is greater than the size of an octave (12)");
    }
}

TEST(Musical_Scale, MapsPositionsOfTheCMajorRangeC4ToC6) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    EXPECT_EQ(scale.scale_top(), 14);
    // Position 48 + k gives the k-th scale note from c4. Two octaves of seven notes and the
    // closing c make 15 notes, so the last offset is 14. Positions past either end stay on the
    // outermost note.
    const int expected[] = {48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67, 69, 71, 72};
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(scale.note_for_index(48 + k), expected[k]) << 48 + k;
    for (int i = 63; i <= 127; ++i)
        EXPECT_EQ(scale.note_for_index(i), 72) << i;
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(scale.note_for_index(i), 48) << i;
}

TEST(Musical_Scale, LowNoteOutsideTheScaleStillOpensTheRange) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    // Note 49 is c#, no member, yet it takes the first position. The scale note 50 follows it, and
    // being the one member in the range it gives a top of 0.
    scale.set_range_by_index(49, 50);
    EXPECT_EQ(scale.scale_top(), 0);
    EXPECT_EQ(scale.note_for_index(49), 49);
    EXPECT_EQ(scale.note_for_index(50), 50);
    EXPECT_EQ(scale.note_for_index(10), 49);
}

TEST(Musical_Scale, CountsMembersAcrossSeveralOctaves) {
    struct TCase {
        int low, high, top;
    };
    // C major: 36..96 holds c3..c8, five octaves of seven notes and the closing c.
    const TCase cases[] = {{36, 96, 35}, {48, 48, 0}, {48, 59, 6}, {47, 60, 8}, {50, 79, 17}, {0, 127, 74}};
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    for (const auto& c : cases) {
        scale.set_range_by_index(c.low, c.high);
        EXPECT_EQ(scale.scale_top(), c.top) << c.low << ".." << c.high;
        // The highest position inside the range reaches the highest scale note up to the top.
        int highest = scale.note_for_index(c.low + c.top);
        EXPECT_LE(highest, c.high);
        EXPECT_TRUE(scale.is_member(highest) || c.top == 0);
    }
}

TEST(Musical_Scale, ARangeWithoutScaleNotesHasNoTop) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    // With no member from 49 to 49 there is no highest position to return, so scale_top throws.
    scale.set_range_by_index(49, 49);
    EXPECT_THROW(scale.scale_top(), ERangeError);
}

TEST(Musical_Scale, RefusesAnInvertedRangeAndKeepsTheOldTable) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    try {
        scale.set_range_by_index(60, 59);
        FAIL();
    } catch (const EMusical_ScaleError& error) {
        EXPECT_STREQ(error.what(), "Minimum >= Maximum. In: TMusical_Scale.set_range_by_index");
    }
    EXPECT_EQ(scale.low_note(), 48);
    EXPECT_EQ(scale.high_note(), 72);
    // In C major from 48 the second position is d, 50, so the table of the old range is still in
    // use. Equal bounds, as in c5 to c5 below, are accepted.
    EXPECT_EQ(scale.note_for_index(49), 50);
    EXPECT_THROW(scale.set_range_by_index(0, 128), ERangeError);
    EXPECT_NO_THROW(scale.set_range("c5", "c5"));
    EXPECT_EQ(scale.note_for_index(60), 60);
}

TEST(Musical_Scale, MovingTheTonicaRotatesMembersAndDominant) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    // The whole pattern shifts by the distance between the tonicas, modulo 12. From 0 to 2 the
    // dominant 7 becomes 9; from 2 to 11 it moves on by 9 to 18, which is 6.
    scale.set_tonica(2);
    EXPECT_EQ(member_classes(scale), (std::vector<int>{1, 2, 4, 6, 7, 9, 11}));
    EXPECT_EQ(scale.dominant(), 9);
    EXPECT_EQ(scale.tonica(), 2);
    EXPECT_EQ(scale.format_scale(), "d:a: 2 2 1 2 2 2 1");
    // Downwards as well, and back.
    scale.set_tonica(11);
    EXPECT_EQ(member_classes(scale), (std::vector<int>{1, 3, 4, 6, 8, 10, 11}));
    EXPECT_EQ(scale.dominant(), 6);
    scale.set_tonica(0);
    EXPECT_EQ(member_classes(scale), (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_THROW(scale.set_tonica(12), ERangeError);
}

TEST(Musical_Scale, TheNoteTableFollowsTheTonicaOnlyAfterTheNextRange) {
    TMusical_Scale scale("Major", "c:g: 2 2 1 2 2 2 1");
    scale.set_tonica(2);
    EXPECT_EQ(scale.note_for_index(49), 50); // still C major
    scale.set_range_by_index(48, 72);
    EXPECT_EQ(scale.note_for_index(49), 49); // c# belongs to D major
}

} // namespace
