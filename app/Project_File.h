#pragma once
// The project file (".vlt") as a whole: the global section with its exact keys and padding, the list
// of vector sections framed by "[No more vectors]", and the composition's blocks after it.
#include "MIDI_Composition.h"
#include "Piece_Settings.h"
#include "Text_File.h"
#include "Vector_Container.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What a read of the global section found; keys that were absent stay empty.
struct TGlobal_Read {
    std::optional<std::int16_t> tempo, beats, denominator_index, measures;
    std::optional<bool> global;
    std::optional<std::string> soundcard;
    std::string tone_scale = "Major";
    std::string transposition = "c";
};

// The reason given for every file that is no project of this program.
extern const char* const not_a_velutone_file_text; // "The file is not a Velutone file."

// Refuses (EApplication_Error) what cannot be a project: a directory, a device, a FIFO, a file of more
// than largest_text_file bytes. A missing file is left to the reader.
void check_project_file(const std::string& path);

// A whole project in the file's section order: the global section, the vectors, the composition.
void write_project(TText_Writer& file, const TPiece_Settings& settings, const TVector_Container& vectors,
                   const TMIDI_Composition& composition);
// Reads the same order into vectors and composition. The settings found go to the caller between the
// vectors and the composition, which binds vectors that have passed the caller's checks by then.
void read_project(TText_Reader& file, TVector_Container& vectors, TMIDI_Composition& composition,
                  const std::function<void(const TGlobal_Read&)>& settings_read);

void write_global_section(TText_Writer& file, const TPiece_Settings& settings);
// Reads up to "[End Global]"; a file without that line is no project (EApplication_Error). Switches
// the extended flavour on when the key "Extended" appears. In vectors-only mode nothing else is taken
// from the lines.
TGlobal_Read read_global_section(TText_Reader& file, bool vectors_only);
void write_vector_list(TText_Writer& file, const TVector_Container& vectors);
// Reads vector sections up to "[No more vectors]" and adds them; the extended flavour is off after.
void read_vector_list(TText_Reader& file, TVector_Container& vectors);
