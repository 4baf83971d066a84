/*
 * Writes and reads a project as text: the global section, then the vectors, then the composition,
 * in this fixed order. Reading goes through one forward-moving reader, so each step must consume
 * its own section up to the end mark. The steps also share the extended_format flag in
 * vector_info(): the global section sets it, it holds while the vectors are read, and it is off
 * again before the composition is read.
 */
#include "Project_File.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Vector_Info.h"
#include "Vector_Kinds.h"

#include <algorithm>
#include <filesystem>

const char* const not_a_velutone_file_text = "The file is not a Velutone file.";

namespace {

std::int16_t integer_value(const std::string& value) { return checked_narrow<std::int16_t>(parse_integer(value)); }

// A header is "type: name = count"; a name may hold any character but "=", and the count never does,
// so the last "=" is the one that ends the name.
struct TVector_Header {
    std::string type_word, name;
    std::int32_t size = 0;
};

TVector_Header split_header(std::string header) {
    // From "word: a=b = 12" the type word is "word", the name "a=b" and the size 12. The header is
    // a copy because split_at cuts the type word off it. Without any "=" the whole rest is the
    // name and the count text is empty.
    TVector_Header split;
    split.type_word = split_at(header, ':');
    const size_t equals = header.rfind('=');
    split.name = trim_blanks(header.substr(0, equals));
    const std::string count = equals == std::string::npos ? std::string() : header.substr(equals + 1);
    split.size = parse_integer(trim_blanks(count));
    return split;
}

// Switches the extended flavour off however the reading ends.
struct TExtended_Off {
    ~TExtended_Off() { vector_info().extended_format = false; }
};

} // namespace

void write_project(TText_Writer& file, const TPiece_Settings& settings, const TVector_Container& vectors,
                   const TMIDI_Composition& composition) {
    write_global_section(file, settings);
    write_vector_list(file, vectors);
    composition.write_composition(file);
}

void read_project(TText_Reader& file, TVector_Container& vectors, TMIDI_Composition& composition,
                  const std::function<void(const TGlobal_Read&)>& settings_read) {
    // The settings are held back until the vectors have been read, so an error in the vector list
    // means settings_read is not called. The composition comes last because it is read against the
    // filled container.
    const TGlobal_Read global = read_global_section(file, false);
    read_vector_list(file, vectors);
    settings_read(global);
    composition.read_composition(file, vectors);
}

void write_global_section(TText_Writer& file, const TPiece_Settings& section) {
    // The reader recognises the extended flavour by this line, so it has to stand in the section
    // ahead of the vectors.
    file.write_line("Extended = On");
    file.write_line("Tempo = " + format_d(section.tempo));
    file.write_line(std::string("Global = ") + (section.global ? "On" : "Off"));
    file.write_line("Soundcard = " + section.soundcard);
    file.write_line("Beats         = " + format_d(section.beats));
    file.write_line("Denominator   = " + format_d(section.denominator_index));
    file.write_line("Measures      = " + format_d(section.measures));
    file.write_line("Tone scale    = " + section.tone_scale);
    file.write_line("Transposition = " + section.tonica);
    file.write_line("[End Global]");
    file.write_line();
}

TGlobal_Read read_global_section(TText_Reader& file, bool vectors_only) {
    TGlobal_Read read;
    // Cleared first, so that a flag left from an earlier file can't affect one without an
    // "Extended" line.
    vector_info().extended_format = false;
    // The tempo of a file without a "Tempo" line. With vectors_only no field is filled, but the
    // lines are still consumed up to the end mark.
    if (!vectors_only) read.tempo = 256;
    std::string key;
    while (key != "[End Global]") {
        // Whatever else a file holds, the program's own files start with this section.
        if (file.rest_is_blank()) throw EApplication_Error(not_a_velutone_file_text);
        std::string value = file.read_line();
        // Leaves the text after "=" in value. The end mark has no "=", so it comes back whole as
        // the key and ends the loop.
        key = split_at(value, '=');
        if (key == "Extended") vector_info().extended_format = true;
        if (vectors_only) continue;
        // Unknown keys are skipped, and of a repeated key the last line counts.
        if (key == "Tempo") read.tempo = integer_value(value);
        else if (key == "Global") read.global = value == "On";
        else if (key == "Soundcard") read.soundcard = value;
        else if (key == "Beats") read.beats = integer_value(value);
        else if (key == "Denominator") read.denominator_index = integer_value(value);
        else if (key == "Measures") read.measures = integer_value(value);
        else if (key == "Tone scale") read.tone_scale = value;
        else if (key == "Transposition") read.transposition = value;
    }
    return read;
}

void check_project_file(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error code the file system calls report failures here instead of throwing.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file is reported by the reader with the system's own words.
    if (error || !fs::exists(status)) return;
    // Turns away folders, devices and oversized files before anything is read. If the size can't
    // be determined, file_size returns the largest possible value, which is refused as well.
    if (!fs::is_regular_file(status) || fs::file_size(path, error) > largest_text_file)
        throw EApplication_Error(not_a_velutone_file_text);
}

void write_vector_list(TText_Writer& file, const TVector_Container& vectors) {
    for (int i = 0; i < vectors.count(); ++i) vectors.find_vector_by_index(i)->write_section(file);
    // read_vector_list stops at this mark; without it, the composition's lines would be taken for
    // vector headers.
    file.write_line("[No more vectors]");
    file.write_line();
}

void read_vector_list(TText_Reader& file, TVector_Container& vectors) {
    TExtended_Off extended_off;
    std::string line = file.read_line();
    // Also ends when only blanks follow the current line, so a list cut short doesn't read past
    // the end of the file.
    while (line != "[No more vectors]" && !file.rest_is_blank()) {
        std::string header = trim_blanks(line);
        // Blank lines between sections are skipped.
        if (!header.empty()) {
            const TVector_Header read = split_header(header);
            if (!find_vector_kind(read.type_word)) {
                vector_info().extended_format = false;
                throw EApplication_Error(std::string(not_a_velutone_file_text) +
                                         " Unknown vector: " + read.type_word);
            }
            // Refused before anything allocates or computes that many elements.
            check_vector_size(read.size);
            // The vector belongs to this function until it is complete. If read_section throws, it
            // is freed and the container never sees it.
            std::unique_ptr<TVector> vector = create_vector(read.type_word, read.size);
            vector->set_name(read.name);
            vector->read_section(file);
            vectors.add_vector(std::move(vector));
        }
        line = file.read_line();
    }
}
