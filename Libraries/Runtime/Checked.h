#pragma once
// Integer fields that the file formats and the music model keep narrow (8, 16, 32 bits) never wrap:
// a value that does not fit raises ERangeError, an overflowing sum raises EIntOverflow.
#include "Exceptions.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <limits>

extern const char* const range_check_error_text;
extern const char* const integer_overflow_text;
extern const char* const division_by_zero_text;

template <class To, class From> To checked_narrow(From value) {
    static_assert(std::numeric_limits<To>::is_integer);
    if constexpr (std::numeric_limits<From>::is_integer) {
        if (std::cmp_less(value, std::numeric_limits<To>::min()) ||
            std::cmp_greater(value, std::numeric_limits<To>::max()))
            throw ERangeError(range_check_error_text);
    } else {
        if (!(value >= static_cast<From>(std::numeric_limits<To>::min()) &&
              value <= static_cast<From>(std::numeric_limits<To>::max())))
            throw ERangeError(range_check_error_text);
    }
    return static_cast<To>(value);
}

template <class T> T checked_add(T a, T b) {
    T result;
    if (__builtin_add_overflow(a, b, &result)) throw EIntOverflow(integer_overflow_text);
    return result;
}

template <class T> T checked_sub(T a, T b) {
    T result;
    if (__builtin_sub_overflow(a, b, &result)) throw EIntOverflow(integer_overflow_text);
    return result;
}

template <class T> T checked_mul(T a, T b) {
    T result;
    if (__builtin_mul_overflow(a, b, &result)) throw EIntOverflow(integer_overflow_text);
    return result;
}

// Round half to even, as every conversion of a real to an integer does; the result must fit T.
// The program never leaves the default rounding mode, in which rint rounds exactly as nearbyint;
// nearbyint also saves and restores the whole floating-point environment to keep the inexact flag,
// which nothing here reads, and that costs a hundred times the rounding.
template <class T = std::int64_t> T round_to(long double value) {
    return checked_narrow<T>(std::rint(value));
}

// Truncation toward zero; the result must fit T.
template <class T = std::int64_t> T trunc_to(long double value) { return checked_narrow<T>(std::truncl(value)); }
