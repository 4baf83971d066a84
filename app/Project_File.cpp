#include "Project_File.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Vector_Info.h"
#include "Vector_Kinds.h"

#include <algorithm>

namespace {

std::int16_t integer_value(const std::string& value) { return checked_narrow<std::int16_t>(parse_integer(value)); }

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
    const TGlobal_Read global = read_global_section(file, false);
    read_vector_list(file, vectors);
    settings_read(global);
    composition.read_composition(file, vectors);
}

void write_global_section(TText_Writer& file, const TPiece_Settings& section) {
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
    vector_info().extended_format = false;
    if (!vectors_only) read.tempo = 256;
    std::string key;
    while (key != "[End Global]" && !file.rest_is_blank()) {
        std::string value = file.read_line();
        key = split_at(value, '=');
        if (key == "Extended") vector_info().extended_format = true;
        if (vectors_only) continue;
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

void write_vector_list(TText_Writer& file, const TVector_Container& vectors) {
    for (int i = 0; i < vectors.count(); ++i) vectors.find_vector_by_index(i)->write_section(file);
    file.write_line("[No more vectors]");
    file.write_line();
}

void read_vector_list(TText_Reader& file, TVector_Container& vectors) {
    TExtended_Off extended_off;
    std::string line = file.read_line();
    while (line != "[No more vectors]" && !file.rest_is_blank()) {
        std::string header = trim_blanks(line);
        if (!header.empty()) {
            std::string type_word = split_at(header, ':');
            std::string name = split_at(header, '=');
            std::int32_t size = parse_integer(header);
            std::unique_ptr<TVector> vector = create_vector(type_word, std::min<std::int32_t>(size, 1));
            if (!vector) {
                vector_info().extended_format = false;
                throw EApplication_Error("The file is not a Velutone file. Unknown vector: " + type_word);
            }
            // A complex map takes its size from its grid, so its count may be large; every other kind
            // is refused a count beyond 16 bits before it allocates or computes that many elements.
            if (!vector->can_zoom()) checked_narrow<std::int16_t>(size);
            vector = create_vector(type_word, size);
            vector->set_name(name);
            vector->read_section(file);
            vectors.add_vector(std::move(vector));
        }
        line = file.read_line();
    }
}
