/*
 * Checks which key signature a scale gives, as a signed number of fifths, and which step,
 * alteration and octave a note number gets under such a signature.
 */
#include "Pitch_Spelling.h"

#include <gtest/gtest.h>

namespace {
// The step back to the tonica is left out, as it would mark the same note again. Tonica 7 with the
// major steps marks 7, 9, 11, 0, 2, 4 and 6.
std::array<bool, 12> scale_of(int tonica, std::initializer_list<int> steps) {
    std::array<bool, 12> members{};
    int note = tonica;
    members[static_cast<unsigned>(note % 12)] = true;
    for (int s : steps) {
        note += s;
        members[static_cast<unsigned>(note % 12)] = true;
    }
    return members;
}

TEST(Pitch_Spelling, KeySignatureFollowsTonicaAndMode) {
    const std::initializer_list<int> major{2, 2, 1, 2, 2, 2};
    const std::initializer_list<int> minor{2, 1, 2, 2, 1, 2};
    struct {
        int tonica;
        bool is_minor;
        int fifths;
    } cases[] = {{0, false, 0}, {7, false, 1}, {5, false, -1}, {10, false, -2}, {6, false, 6},
                 {9, true, 0},  {4, true, 1},  {2, true, -1},  {0, true, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(key_fifths(c.tonica, scale_of(c.tonica, c.is_minor ? minor : major)), c.fifths)
            << c.tonica << (c.is_minor ? " minor" : " major");
}

TEST(Pitch_Spelling, SharpsInSharpKeysFlatsInFlatKeysMiddleCInOctaveFour) {
    // Note 61 is C sharp with 0 fifths but D flat with -2. Octaves change at C: 59 is in octave 3,
    // 60 in octave 4.
    struct {
        int note, fifths;
        char step;
        int alter, octave;
    } cases[] = {{60, 0, 'C', 0, 4},   {61, 0, 'C', 1, 4}, {61, -2, 'D', -1, 4}, {70, 3, 'A', 1, 4},
                 {70, -1, 'B', -1, 4}, {59, 0, 'B', 0, 3}, {0, 0, 'C', 0, -1},   {127, 0, 'G', 0, 9}};
    for (const auto& c : cases) {
        const TSpelled_Pitch p = spell_pitch(c.note, c.fifths);
        EXPECT_EQ(p.step, c.step) << c.note;
        EXPECT_EQ(p.alter, c.alter) << c.note;
        EXPECT_EQ(p.octave, c.octave) << c.note;
    }
}
} // namespace
