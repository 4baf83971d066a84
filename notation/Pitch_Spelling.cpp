/*
 * Picks a key signature from a scale's tonica and third, and names MIDI notes by table lookup. The
 * signed count from key_fifths is what spell_pitch expects as fifths, where only its sign matters.
 */
#include "Pitch_Spelling.h"

namespace {
// Fifths of the major key on each pitch class; the six-flat Gb stands for F#/Gb so that a scale on
// f# is written with one alteration kind, and d# reads as its common enharmonic eb.
constexpr std::array<int, 12> major_key_fifths{0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};

struct TStep {
    char step;
    int alter;
};
constexpr std::array<TStep, 12> sharp_names{{{'C', 0},
                                             {'C', 1},
                                             {'D', 0},
                                             {'D', 1},
                                             {'E', 0},
                                             {'F', 0},
                                             {'F', 1},
                                             {'G', 0},
                                             {'G', 1},
                                             {'A', 0},
                                             {'A', 1},
                                             {'B', 0}}};
constexpr std::array<TStep, 12> flat_names{{{'C', 0},
                                            {'D', -1},
                                            {'D', 0},
                                            {'E', -1},
                                            {'E', 0},
                                            {'F', 0},
                                            {'G', -1},
                                            {'G', 0},
                                            {'A', -1},
                                            {'A', 0},
                                            {'B', -1},
                                            {'B', 0}}};

// The remainder in C++ keeps the sign of n, so -1 % 12 is -1; adding 12 and reducing again gives
// 11, a valid table index.
int pitch_class(int n) {
    return ((n % 12) + 12) % 12;
}
} // namespace

int key_fifths(int tonica_class, const std::array<bool, 12>& members) {
    const int tonica = pitch_class(tonica_class);
    const bool major_third = members[static_cast<unsigned>(pitch_class(tonica + 4))];
    const bool minor_third = members[static_cast<unsigned>(pitch_class(tonica + 3))];
    // For a minor scale on a (9), class 0 is a member and class 1 is not, so the signature is that
    // of c, 0 fifths. With both thirds or neither, the tonica itself counts as major.
    const int major_tonica = minor_third && !major_third ? pitch_class(tonica + 3) : tonica;
    return major_key_fifths[static_cast<unsigned>(major_tonica)];
}

TSpelled_Pitch spell_pitch(int midi_note, int fifths) {
    // MIDI 61 is C sharp with 0 fifths and D flat with -1.
    const TStep name = (fifths < 0 ? flat_names : sharp_names)[static_cast<unsigned>(pitch_class(midi_note))];
    // Neither table has a C flat or B sharp, so the spelling never moves a note into another
    // octave.
    return {name.step, name.alter, midi_note / 12 - 1};
}
