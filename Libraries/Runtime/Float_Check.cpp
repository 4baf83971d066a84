/*
 * Turns floating-point faults into exceptions, either from the sticky flags of the thread or by
 * looking at a single result.
 */
#include "Float_Check.h"

#include <cmath>

const char* const zero_divide_text = "Floating point division by zero";
const char* const invalid_op_text = "Invalid floating point operation";
const char* const overflow_text = "Floating point overflow";

void clear_float_faults() { std::feclearexcept(FE_ALL_EXCEPT); }

void check_float_faults() {
    int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    if (raised == 0) return;
    // The flags stay set until cleared, so without this the next check would report the same fault
    // again.
    std::feclearexcept(FE_ALL_EXCEPT);
    if (raised & FE_INVALID) throw EInvalidOp(invalid_op_text);
    if (raised & FE_DIVBYZERO) throw EZeroDivide(zero_divide_text);
    throw EOverflow(overflow_text);
}

long double checked_divide(long double a, long double b) {
    if (b == 0) {
        // 0/0 and NaN/0 are invalid operations, 5/0 is a division by zero.
        if (a == 0 || std::isnan(a)) throw EInvalidOp(invalid_op_text);
        throw EZeroDivide(zero_divide_text);
    }
    return checked_result(a / b);
}

long double checked_result(long double value) {
    if (std::isnan(value)) throw EInvalidOp(invalid_op_text);
    if (std::isinf(value)) throw EOverflow(overflow_text);
    return value;
}
