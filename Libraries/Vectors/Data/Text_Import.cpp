/*
 * Typed text and text files pass through one letter filter that collects codes in a list, and the
 * vector is sized from that list before it is filled. The file import gathers codes line by line
 * up to a limit, while typed text is checked against the vector's size limits. Titles for file
 * vectors are cut from the path.
 */
#include "Text_Import.h"

#include "Checked.h"
#include "String_Functions.h"
#include "Text_File.h"

#include <limits>

namespace {

// The text file import stops reading at the line after which this many letters are there.
constexpr size_t text_file_letter_limit = 30000;

// Appends to the caller's list, so a file's lines build up one sequence. Folding comes before the
// range test: "aB1" adds 65 and 66.
void append_letter_codes(std::string_view text, std::vector<int>& codes) {
    for (char c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') codes.push_back(c);
    }
}

// The vector must already have room for all the codes; list index 0 goes to element 1.
void set_codes(TData_Vector& vector, const std::vector<int>& codes) {
    for (size_t i = 0; i < codes.size(); ++i)
        vector.set_value(static_cast<std::int32_t>(i + 1), codes[i]);
}

} // namespace

std::vector<int> letter_codes(std::string_view text) {
    std::vector<int> codes;
    append_letter_codes(text, codes);
    return codes;
}

std::unique_ptr<TData_Vector> text_vector(std::string_view text) {
    std::vector<int> codes = letter_codes(text);
    // The codes are what a number file of one code a line would hold, so the same limits apply.
    check_vector_size(static_cast<std::int64_t>(codes.size()));
    // Starting at -1 and resizing afterwards lets an empty text end as a vector of unknown size;
    // the fill then has nothing to write.
    auto vector = std::make_unique<TData_Vector>(-1);
    vector->resize(static_cast<std::int32_t>(codes.size()));
    vector->set_name("Text");
    set_codes(*vector, codes);
    return vector;
}

std::unique_ptr<TData_Vector> text_file_vector(const std::string& path) {
    TText_Reader file = TText_Reader::from_file(path);
    std::vector<int> codes;
    // The limit is tested between lines, so the last line is taken whole: 29990 letters followed
    // by a line of 50 give 30040.
    while (!file.eof() && codes.size() < text_file_letter_limit)
        append_letter_codes(file.read_line(), codes);
    auto vector = std::make_unique<TData_Vector>(checked_narrow<std::int32_t>(codes.size()));
    vector->set_name(file_title(path));
    set_codes(*vector, codes);
    return vector;
}

std::string text_with_file_appended(const std::string& text, const std::string& path) {
    TText_Reader file = TText_Reader::from_file(path);
    std::string joined = text;
    while (!file.eof()) joined += file.read_line();
    return joined;
}

std::string file_title(const std::string& path) {
    // Both kinds of slash end a folder, and the last one counts: "data/song.txt" leaves "song.txt"
    // for the extension to be stripped. A path without a slash is used whole.
    size_t folder_end = path.find_last_of("/\\");
    std::string file = folder_end == std::string::npos ? path : path.substr(folder_end + 1);
    return strip_extension(file);
}
