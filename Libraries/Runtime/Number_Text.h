#pragma once
// Conversions between numbers and text with "." as the decimal point everywhere, in the forms the
// files and dialogs use: the fixed scientific width-23 form, the general "%g" form, decimal integers.
#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>

// Strict parsers: optional sign, digits, and for reals an optional fraction and exponent; surrounding
// blanks (codes 0..32) are allowed. Anything else raises EConvertError with the usual text.
std::int32_t parse_integer(const std::string& text);
std::int64_t parse_int64(const std::string& text);
long double parse_real(const std::string& text);
std::optional<std::int64_t> try_parse_int64(const std::string& text);
std::optional<long double> try_parse_real(const std::string& text);

// " 3.72000000000000E+0000", "-1.50000000000000E-0001": sign position, 15 digits, 4-digit exponent.
std::string format_sci23(long double value);
// Up to 15 significant digits, trailing zeros dropped; exponent form ("1E20", "1E-5") only when the
// fixed form would need more than 15 digits before the point or four zeros after it.
std::string format_g(long double value);
std::string format_d(std::int64_t value);

// printf-style formatting into a std::string (GCC 12 has no <format>).
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* format, va_list args);
