/*
 * Moves numbers between a vector and one line of blank-separated text. The same trimmed text is
 * counted and then split from the front, so count_items and split_at have to agree on what an item
 * is. Resizing works on the text alone and touches no vector, while opening and saving a data file
 * reuse the two conversions.
 */
#include "Data_Editor.h"

#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"

namespace {

const char* const not_a_resize_value_text = "Not a valid numeric resize value entered";
const char* const many_zeros_question = "Is it OK to add 100 or more zero values to this file?";

// Without a question the editor pads at most this many zeros at once.
constexpr std::int32_t unasked_zero_count = 100;

} // namespace

std::string data_editor_text(TData_Vector& vector) {
    std::string text;
    for (std::int32_t i = 1; i <= vector.get_size(); ++i)
        text += format_g(vector.get_value(i)) + " ";
    return text;
}

std::string data_editor_size_field(const std::string& text) {
    return format_text("%d", count_items(trim_blanks(text), ' '));
}

// The resize has to come first, because set_value refuses an index beyond the current size. An
// item that fails to convert leaves the vector resized, with the items before it already stored.
void apply_data_editor_text(TData_Vector& vector, const std::string& text) {
    std::string rest = trim_blanks(text);
    int count = count_items(rest, ' ');
    vector.resize(count);
    for (int k = 1; k <= count; ++k)
        vector.set_value(k, static_cast<double>(parse_real(split_at(rest, ' '))));
}

std::optional<std::string> resize_data_editor_text(const std::string& text, const std::string& size_field) {
    std::optional<std::int64_t> wanted = try_parse_int64(size_field);
    if (!wanted) {
        show_message(not_a_resize_value_text);
        return std::nullopt;
    }
    // A field of 0 or -5 counts as 1, so the cut below keeps at least one item.
    std::int64_t m = *wanted < 1 ? 1 : *wanted;
    // A leading blank (as Resize itself leaves one) is no item.
    std::string rest = trim_blanks(text);
    std::int64_t k = count_items(rest, ' ');
    if (m == k) return std::nullopt;
    if (m > k) {
        // Growing from 3 items to 103 adds exactly 100 and asks nothing; 104 asks first.
        if (m - k > unasked_zero_count &&
            ask_question(many_zeros_question, TButtons::ok_cancel, TAnswer::cancel) != TAnswer::ok)
            return std::nullopt;
        std::string padded = text;
        for (std::int64_t i = 0; i < m - k; ++i)
            padded += " 0";
        return padded;
    }
    // Each split_at takes the front item off rest, so "5 6 7" cut to 2 gives " 5 6".
    std::string cut;
    for (std::int64_t i = 0; i < m; ++i)
        cut += " " + split_at(rest, ' ');
    return cut;
}

std::string data_file_editor_text(const std::string& path) {
    return data_editor_text(*read_number_file(path));
}

void save_data_editor_text(const std::string& text, const std::string& path) {
    TData_Vector vector(-1);
    apply_data_editor_text(vector, text);
    write_number_file(vector, path);
}

std::unique_ptr<TData_Vector> insert_numbers() {
    auto vector = std::make_unique<TData_Vector>(1);
    vector->set_value(1, 0);
    vector->edit();
    // An edit that leaves the vector untouched leaves one element, so nothing is inserted.
    if (vector->get_size() < 2) return nullptr;
    return vector;
}
