/*
 * Cuts text into trimmed pieces for readers that parse by repeated calls: split_at and next_token
 * both shorten the string they are given, so a caller can loop until it is empty. Blanks, letters
 * and digits are judged byte by byte, without regard to locale. int_in_range reports trouble
 * through a message and the shared range_error flag, while the path helpers join and cut names at
 * the forward slash.
 */
#include "String_Functions.h"

#include "Number_Text.h"
#include "User_Interface.h"

#include <cstdint>
#include <limits>

bool range_error = false;

namespace {

bool is_blank(char c) {
    // Without the cast, bytes above 127 would be negative where char is signed and would count as
    // blanks.
    return static_cast<unsigned char>(c) <= 32;
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr char path_separator = '/';

} // namespace

std::string trim_blanks(const std::string& s) {
    size_t first = 0;
    while (first < s.size() && is_blank(s[first]))
        ++first;
    size_t last = s.size();
    while (last > first && is_blank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

std::string remove_blanks(const std::string& s) {
    std::string result;
    result.reserve(s.size());
    for (char c : s)
        if (!is_blank(c)) result += c;
    return result;
}

std::string split_at(std::string& line, char separator) {
    size_t p = line.find(separator);
    if (p == std::string::npos) {
        std::string head = trim_blanks(line);
        line.clear();
        return head;
    }
    std::string head = trim_blanks(line.substr(0, p));
    line = trim_blanks(line.substr(p + 1));
    return head;
}

std::string next_token(std::string& s) {
    s = trim_blanks(s);
    if (s.empty()) return {};
    size_t length = 1;
    // Digits join only a run begun by a letter: "x1+25" gives "x1", "+", "2" and "5".
    if (is_letter(s[0]) && s.size() > 1)
        while (length < s.size() && (is_letter(s[length]) || is_digit(s[length])))
            ++length;
    std::string token = s.substr(0, length);
    s = trim_blanks(s.substr(length));
    return token;
}

int count_items(std::string s, char separator) {
    int count = 0;
    while (!s.empty()) {
        // An empty item between separators counts, a trailing one does not: "a,,b" gives 3, "a,"
        // gives 1.
        split_at(s, separator);
        ++count;
    }
    return count;
}

int int_in_range(const std::string& text, int low, int high, const std::string& what) {
    std::optional<std::int64_t> value = try_parse_int64(text);
    // The int limits are tested first, so the cast below cannot change the number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        show_message(
            format_text("Value for %s should be an integerin the range of [%d..%d] The minimum value is "
                        "assumed",
                        what.c_str(), low, high));
        range_error = true;
        return low;
    }
    int number = static_cast<int>(*value);
    if (number < low || number > high) {
        show_message(
            format_text("value (%d) for %s should be in the range of [%d..%d] The minimum value is assumed",
                        number, what.c_str(), low, high));
        range_error = true;
        return low;
    }
    // An accepted value clears the flag, so a caller must look at it before the next call.
    range_error = false;
    return number;
}

std::string join_path(const std::string& directory, const std::string& file) {
    if (directory.empty()) return trim_blanks(file);
    if (directory.back() == path_separator) return trim_blanks(directory + file);
    return trim_blanks(directory + path_separator + file);
}

std::string strip_extension(const std::string& file) {
    size_t dot = file.rfind('.');
    size_t separator = file.rfind(path_separator);
    // A dot before the last separator belongs to a directory: "a.b/song" keeps its whole text.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return trim_blanks(file);
    return trim_blanks(file.substr(0, dot));
}
