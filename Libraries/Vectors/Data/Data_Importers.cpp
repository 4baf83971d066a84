/*
 * Turns files into vectors for the caller to take over. The file's extension picks a reader, and
 * the readers report trouble by throwing. The insert functions catch those exceptions, show one
 * message and return an empty list or nullptr, so an empty result can mean either an error or too
 * few values. For decimals, the overload that asks reduces the answer to a 32-bit count and leaves
 * the reading to the other one.
 */
#include "Data_Importers.h"

#include "Checked.h"
#include "Csv_Import.h"
#include "Image_Converter.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Text_Import.h"
#include "User_Interface.h"
#include "Vector_Lindenmayer.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Cuts off the folders first, so a dot in a folder name is not taken for an extension:
// "data.v2/readme" gives an empty text and "a.b.txt" gives ".TXT". Without a slash find_last_of
// returns npos, and adding 1 wraps to 0, which keeps the whole path.
std::string upper_extension(const std::string& path) {
    std::string title = path.substr(path.find_last_of("/\\") + 1);
    size_t dot = title.rfind('.');
    if (dot == std::string::npos) return {};
    std::string extension = title.substr(dot);
    // The lambda takes an unsigned char because toupper is undefined for negative values, which
    // letters beyond ASCII can have as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

std::vector<std::unique_ptr<TVector>> read_file_by_extension(const std::string& path,
                                                             const TBitmap_Loader& load_bitmap) {
    std::vector<std::unique_ptr<TVector>> result;
    const std::string extension = upper_extension(path);
    if (extension == ".TXT") {
        result.push_back(text_file_vector(path));
    } else if (extension == ".L") {
        result.push_back(read_lindenmayer_file(path));
    } else if (extension == ".BMP") {
        // Calling an empty std::function would throw bad_function_call; this test gives a message
        // that names the file instead.
        if (!load_bitmap) throw EInvalidGraphic("No bitmap decoder for " + path);
        std::unique_ptr<TPixel_Source> picture = load_bitmap(path);
        for (auto& vector : convert_image(*picture))
            result.push_back(std::move(vector));
    } else if (is_csv_file(path)) {
        result.push_back(import_csv_file(path, {}, TBad_Cells::refuse));
    } else {
        std::unique_ptr<TData_Vector> vector = read_number_file(path);
        vector->set_name(file_title(path));
        // A file with a single number yields an empty result without an error message.
        if (vector->get_size() >= 2) result.push_back(std::move(vector));
    }
    return result;
}

} // namespace

void report_insert_error(const std::string& path, const std::exception& error) {
    show_message("Cannot insert: " + path + " due to " + error_class_name(error) +
                 ". Message is: " + error_text(error));
}

bool is_bitmap_file(const std::string& path) {
    return upper_extension(path) == ".BMP";
}

std::vector<std::unique_ptr<TVector>> insert_from_file(const std::string& path,
                                                       const TBitmap_Loader& load_bitmap) {
    try {
        return read_file_by_extension(path, load_bitmap);
    } catch (const std::exception& error) {
        report_insert_error(path, error);
        // Vectors already collected before the exception are gone with the unwound call, so a
        // picture is inserted whole or not at all.
        return {};
    }
}

std::vector<std::unique_ptr<TVector>>
insert_csv_file(const std::string& path, const std::vector<std::string>& columns, TBad_Cells policy) {
    std::vector<std::unique_ptr<TVector>> result;
    try {
        // The push happens only after the import has returned, so a failure leaves result empty.
        result.push_back(import_csv_file(path, columns, policy));
    } catch (const std::exception& error) {
        report_insert_error(path, error);
    }
    return result;
}

const char* decimals_name(TDecimals which) {
    return which == TDecimals::pi ? "pi" : "e";
}

std::unique_ptr<TData_Vector> insert_decimals(TDecimals which, const std::string& examples_folder) {
    const char* name = decimals_name(which);
    std::optional<std::string> answer = input_box(name, "Howmany numbers", "0");
    // A cancelled box answers its default; a text that is no 32-bit integer counts as 0.
    std::int64_t count = answer ? try_parse_int64(*answer).value_or(0) : 0;
    // The range test must come before the cast: 5000000000 fits in 64 bits but would narrow to
    // 705032704, whereas here it becomes 0 and nothing is read.
    if (count > std::numeric_limits<std::int32_t>::max() || count < std::numeric_limits<std::int32_t>::min())
        count = 0;
    return insert_decimals(which, examples_folder, static_cast<std::int32_t>(count));
}

std::unique_ptr<TData_Vector> insert_decimals(TDecimals which, const std::string& examples_folder,
                                              std::int32_t count) {
    // A cancelled box or an unreadable answer arrives as 0 and ends here, before the file is
    // opened and without a message.
    if (count <= 2) return nullptr;
    const char* name = decimals_name(which);
    const std::string path = join_path(examples_folder, std::string(name) + ".prn");
    try {
        TText_Reader file = TText_Reader::from_file(path);
        // Refused before the memory for so many numbers is taken.
        check_vector_size(count);
        // The size is set at construction because read_numbers takes exactly as many numbers as
        // the vector holds. If the file runs out early, the exception discards the partly filled
        // vector.
        auto vector = std::make_unique<TData_Vector>(count);
        vector->set_name(name);
        vector->read_numbers(file);
        return vector;
    } catch (const std::exception& error) {
        report_insert_error(path, error);
        return nullptr;
    }
}
