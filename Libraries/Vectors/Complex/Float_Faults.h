#pragma once
// Per-evaluation checks of the floating-point exception flags, cheap enough to run around every grid
// point. On x86 the extended arithmetic runs on the x87 unit, so the flags are read straight from its
// status word (and from MXCSR for library code that uses SSE); the <cfenv> calls cost a saved and
// reloaded environment each, which is more than a fast-escaping point costs to compute. Flags are
// per thread: every worker checks its own.
#include "Exceptions.h"
#include "Float_Check.h"

#include <cfenv>
#include <cmath>

namespace float_faults {

#if defined(__x86_64__) || defined(__i386__)
constexpr unsigned invalid = 0x01, zero_divide = 0x04, overflow = 0x08, all = 0x3F;

inline unsigned raised() {
    unsigned short status;
    unsigned control;
    __asm__ volatile("fnstsw %0" : "=am"(status));
    __asm__ volatile("stmxcsr %0" : "=m"(control));
    return (status | control) & all;
}

inline void clear() {
    __asm__ volatile("fnclex");
    unsigned control;
    __asm__ volatile("stmxcsr %0" : "=m"(control));
    if (control & all) {
        control &= ~all;
        __asm__ volatile("ldmxcsr %0" : : "m"(control));
    }
}

// Rounds half to even in the default rounding mode, without saving the environment as nearbyint does.
inline long double round_even(long double value) {
    long double rounded;
    __asm__("frndint" : "=t"(rounded) : "0"(value));
    return rounded;
}
#else
constexpr unsigned invalid = FE_INVALID, zero_divide = FE_DIVBYZERO, overflow = FE_OVERFLOW,
                   all = FE_ALL_EXCEPT;
inline unsigned raised() {
    return static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT));
}
inline void clear() {
    std::feclearexcept(FE_ALL_EXCEPT);
}
inline long double round_even(long double value) {
    return std::nearbyint(value);
}
#endif

// Clears the flags when something left them raised; most evaluations find them clear.
inline void begin() {
    if (raised() & (invalid | zero_divide | overflow)) clear();
}

// The fault that started a chain wins: an overflow or a division by zero leaves infinities behind,
// and those only later turn into invalid operations.
inline void raise() {
    const unsigned flags = raised() & (invalid | zero_divide | overflow);
    if (flags == 0) return;
    clear();
    if (flags & zero_divide) throw EZeroDivide(zero_divide_text);
    if (flags & overflow) throw EOverflow(overflow_text);
    throw EInvalidOp(invalid_op_text);
}

} // namespace float_faults
