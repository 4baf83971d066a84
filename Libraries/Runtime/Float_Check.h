#pragma once
// Floating-point faults become exceptions instead of stored infinities or NaNs: clear the flags,
// compute, then check. EZeroDivide, EInvalidOp and EOverflow carry the texts users know.
#include "Exceptions.h"

#include <cfenv>

extern const char* const zero_divide_text;
extern const char* const invalid_op_text;
extern const char* const overflow_text;

// Clears the floating-point exception flags of the calling thread.
void clear_float_faults();
// Throws for a division by zero, an invalid operation or an overflow raised since the last clear.
void check_float_faults();

// Runs compute() with the flags cleared before and checked after.
template <class F> auto float_checked(F&& compute) {
    clear_float_faults();
    // The volatile store keeps the compiler from moving the computation past the flag check.
    volatile auto result = compute();
    check_float_faults();
    return static_cast<decltype(compute())>(result);
}

// The checks that callers without flag access need: a finite result or the matching error.
long double checked_divide(long double a, long double b);
long double checked_result(long double value);
