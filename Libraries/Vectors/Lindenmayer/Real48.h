#pragma once
// The 48-bit real in which L-system drawings keep their coordinates, headings and angles: 40
// significant bits (39 stored, one implied) and values from 2^-128 to just below 2^127. A double holds
// such a value exactly, so the type is a double whose every store went through real48().
#include "Exceptions.h"
#include "Float_Check.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using TReal48 = double;

namespace real48_detail {

// The portable way, through the library's frexp and ldexp.
inline TReal48 round_portably(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent); // 0.5 <= |fraction| < 1
    long double significand = std::nearbyint(std::ldexp(fraction, 40));
    if (std::fabs(significand) == 0x1p40L) {
        significand /= 2;
        ++exponent;
    }
    if (exponent > 127) throw EOverflow(overflow_text);
    if (exponent < -127) return 0;
    return static_cast<double>(std::ldexp(significand, exponent - 40));
}

// The same rounding on the bits of an x87 80-bit value: a drawing stores millions of values, and the
// library calls cost more than the rest of a turtle step together.
inline TReal48 round_x87(long double value) {
    std::uint64_t mantissa = 0; // explicit leading bit 63
    std::uint16_t sign_exponent = 0;
    std::memcpy(&mantissa, &value, 8);
    std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
    const bool negative = (sign_exponent & 0x8000) != 0;
    const int biased = sign_exponent & 0x7FFF;
    if (biased == 0 || (mantissa >> 63) == 0) return 0; // zero or far below the 48-bit range
    int exponent = biased - 16383;                      // value = 1.f * 2^exponent
    std::uint64_t kept = mantissa >> 24;                // 40 bits
    const std::uint64_t dropped = mantissa & 0xFFFFFF;
    if (dropped > 0x800000 || (dropped == 0x800000 && (kept & 1) != 0)) ++kept;
    if (kept == (std::uint64_t{1} << 40)) {
        kept >>= 1;
        ++exponent;
    }
    if (exponent > 126) throw EOverflow(overflow_text);
    if (exponent < -128) return 0;
    const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) |
                               (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                               ((kept & ((std::uint64_t{1} << 39) - 1)) << 13);
    double result;
    std::memcpy(&result, &bits, 8);
    return result;
}

} // namespace real48_detail

// Rounds an extended value to the nearest 48-bit real (halves to even). Values too small for the type
// become 0; infinities and values too large for it raise EOverflow, a NaN EInvalidOp.
inline TReal48 real48(long double value) {
    if (std::isnan(value)) throw EInvalidOp(invalid_op_text);
    if (std::isinf(value)) throw EOverflow(overflow_text);
    if (value == 0) return 0;
#if defined(__x86_64__) || defined(__i386__)
    if constexpr (std::numeric_limits<long double>::digits == 64) return real48_detail::round_x87(value);
#endif
    return real48_detail::round_portably(value);
}
