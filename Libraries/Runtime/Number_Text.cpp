/*
 * Parses and prints numbers on top of the C library. The parsers trim the text and check all of it
 * against a strict syntax before strtoll or strtold sees it, because those also take prefixes,
 * hexadecimal reals and "inf". The throwing parsers wrap the try_ versions. The formatters let
 * snprintf round to 15 digits and then rearrange them. strtold and snprintf follow the numeric
 * locale, so it must keep "." as the decimal point.
 */
#include "Number_Text.h"

#include "Exceptions.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Without the cast, letters above 127 would be negative where char is signed and count as blanks.
bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && is_blank(text[first])) ++first;
    while (last > first && is_blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Accepts [sign] digits [. digits] [(e|E) [sign] digits] with at least one mantissa digit.
bool is_real_syntax(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantissa_digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++mantissa_digits;
    }
    // "5." and ".5" pass with one digit each; "." and "+" stop here.
    if (mantissa_digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i])) ++i, ++exponent_digits;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exponent_digits == 0) return false;
    }
    return i == s.size();
}

bool is_integer_syntax(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (!is_digit(s[i])) return false;
    return true;
}

[[noreturn]] void not_an_integer(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

} // namespace

std::optional<std::int64_t> try_parse_int64(const std::string& text) {
    std::string s = trimmed(text);
    if (!is_integer_syntax(s)) return std::nullopt;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    long long value = std::strtoll(s.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return value;
}

std::int64_t parse_int64(const std::string& text) {
    auto value = try_parse_int64(text);
    if (!value) not_an_integer(text);
    return *value;
}

std::int32_t parse_integer(const std::string& text) {
    std::int64_t value = parse_int64(text);
    // 3000000000 fits 64 bits but not 32 and gets the same message as text that is no number.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        not_an_integer(text);
    return static_cast<std::int32_t>(value);
}

std::optional<long double> try_parse_real(const std::string& text) {
    std::string s = trimmed(text);
    if (!is_real_syntax(s)) return std::nullopt;
    errno = 0;
    long double value = std::strtold(s.c_str(), nullptr);
    // "1e5000" overflows to infinity and is refused, while a number too small is accepted as
    // whatever strtold returns for it.
    if (std::isinf(value)) return std::nullopt;
    return value;
}

long double parse_real(const std::string& text) {
    auto value = try_parse_real(text);
    if (!value) throw EConvertError("'" + text + "' is not a valid floating point value");
    return *value;
}

std::string format_sci23(long double value) {
    if (value == 0) value = 0; // no "-0"
    char mantissa[64];
    // The sign is left out here and placed by the second snprintf: 1234.5 gives
    // "1.23450000000000e+03" and ends as " 1.23450000000000E+0003".
    std::snprintf(mantissa, sizeof mantissa, "%.14Le", std::fabs(value));
    // mantissa is "d.dddddddddddddde±X..."; rebuild the exponent with four digits.
    std::string text(mantissa);
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    char result[64];
    std::snprintf(result, sizeof result, "%c%sE%c%04d", value < 0 ? '-' : ' ', text.substr(0, e).c_str(),
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    return result;
}

std::string format_g(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(value));
    std::string text(buffer);
    size_t e = text.find('e');
    // The exponent is read after rounding, so 999999999999999.9 counts as 1E15 and not as a number
    // with 15 digits before the point.
    int exponent = std::atoi(text.c_str() + e + 1);
    // Joins the digits around the point, so the forms below can set it anew.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string result = value < 0 ? "-" : "";
    // 0.0001 has exponent -4 and stays fixed; 0.00001 becomes "1E-5".
    bool fixed = exponent >= -4 && exponent < 15;
    if (!fixed) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) result += "." + digits.substr(1);
        return result + "E" + std::to_string(exponent);
    }
    // 0.00123 has exponent -3 and digits "123", so two zeros follow the point.
    if (exponent < 0) return result + "0." + std::string(-exponent - 1, '0') + digits;
    size_t integer_digits = static_cast<size_t>(exponent) + 1;
    // 1500 has digits "15" and four integer places, so two zeros are put back.
    if (digits.size() <= integer_digits) return result + digits + std::string(integer_digits - digits.size(), '0');
    return result + digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
}

std::string format_d(std::int64_t value) { return std::to_string(value); }

std::string vformat_text(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the real
    // formatting.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    // vsnprintf also writes a terminating zero, which the resize below cuts off again.
    std::string result(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, args);
    result.resize(static_cast<size_t>(length));
    return result;
}

std::string format_text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = vformat_text(format, args);
    va_end(args);
    return result;
}
