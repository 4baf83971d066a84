#pragma once
// The 48-bit real in which L-system drawings keep their coordinates, headings and angles: 40
// significant bits (39 stored, one implied) and binary exponents from -128 to 127. A double holds such
// a value exactly, so the type is a double whose every store went through real48().
#include "Exceptions.h"
#include "Float_Check.h"

#include <cmath>

using TReal48 = double;

// Rounds an extended value to the nearest 48-bit real (halves to even). Values too small for the type
// become 0; values too large for it raise EOverflow instead of becoming infinities.
inline TReal48 real48(long double value) {
    if (std::isnan(value)) throw EInvalidOp(invalid_op_text);
    if (std::isinf(value)) throw EOverflow(overflow_text);
    if (value == 0) return 0;
    int exponent = 0;
    long double fraction = std::frexp(value, &exponent); // 0.5 <= |fraction| < 1
    long double significand = std::nearbyint(std::ldexp(fraction, 40));
    if (std::fabs(significand) == 0x1p40L) {
        significand /= 2;
        ++exponent;
    }
    if (exponent > 127) throw EOverflow(overflow_text);
    if (exponent < -127) return 0;
    return static_cast<double>(std::ldexp(significand, exponent - 40));
}
