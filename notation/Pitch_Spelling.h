#pragma once
// How a score spells the pitches of a piece: the key signature that the tone scale and its tonica
// suggest, and each MIDI note as a step, an alteration and an octave in that key.
#include <array>

struct TSpelled_Pitch {
    char step = 'C'; // 'A'..'G'
    int alter = 0;   // -1 flat, 0 natural, +1 sharp
    int octave = 4;  // the octave of notation, middle c (MIDI 60) is in octave 4
};

// Fifths of the key signature (-6 .. +6) for a scale on tonica_class (0 = c .. 11 = b) with the
// given pitch classes as members (index 0 = c). A scale with a minor third above its tonica and no
// major third is read as minor and takes the signature of its relative major.
int key_fifths(int tonica_class, const std::array<bool, 12>& members);

// The note in a key: sharps in keys with sharps or none, flats in keys with flats.
TSpelled_Pitch spell_pitch(int midi_note, int fifths);
