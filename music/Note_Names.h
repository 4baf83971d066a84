#pragma once
// Note names as the program shows and reads them: lower-case pitch classes with an optional octave,
// c5 = 60. Both sharp and flat spellings are read; only sharp spellings are written.
#include "Exceptions.h"

#include <string>

VELUTONE_EXCEPTION(EMusical_ConversionError, Exception);

// The pitch class 0..11 of a bare name ("c#", "db", ...), compared with regard to case.
int note_index(const std::string& name);
// A decimal note number 0..127, or a name with an optional octave ("c#4", "g10").
int note_to_MIDI(const std::string& text);
// "c" for 0, "c#5" for 61, "g10" for 127.
std::string MIDI_to_note(int note);
