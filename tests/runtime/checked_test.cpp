/*
 * Fixes the points at which narrowing, integer arithmetic and floating-point operations raise an
 * error instead of giving a wrong value, and how halves are rounded.
 */
#include "Checked.h"
#include "Float_Check.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Checked, NarrowingRaisesRangeError) {
    EXPECT_EQ(checked_narrow<std::int16_t>(32767), 32767);
    EXPECT_THROW(checked_narrow<std::int16_t>(32768), ERangeError);
    EXPECT_THROW(checked_narrow<std::uint8_t>(-1), ERangeError);
    EXPECT_THROW(checked_narrow<std::int32_t>(1e10L), ERangeError);
    EXPECT_THROW(checked_narrow<std::int32_t>(NAN), ERangeError);
}

TEST(Checked, OverflowRaisesIntOverflow) {
    EXPECT_EQ(checked_add<std::int32_t>(1134903170, 701408733), 1836311903);
    // The sum is 2971215073, above the 32-bit maximum of 2147483647.
    EXPECT_THROW(checked_add<std::int32_t>(1836311903, 1134903170), EIntOverflow);
    // 90000 does not fit in 16 bits, though both factors do.
    EXPECT_THROW(checked_mul<std::int16_t>(300, 300), EIntOverflow);
}

TEST(Checked, RoundsHalfToEven) {
    // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2.
    EXPECT_EQ(round_to(0.5L), 0);
    EXPECT_EQ(round_to(1.5L), 2);
    EXPECT_EQ(round_to(2.5L), 2);
    EXPECT_EQ(round_to(-2.5L), -2);
    EXPECT_EQ(trunc_to(-2.7L), -2);
}

TEST(FloatCheck, FaultsBecomeErrors) {
    // volatile keeps the compiler from working out the results in advance, so the faults arise
    // while float_checked is watching. big squared would be 1e8000, beyond even the extended
    // range.
    volatile long double zero = 0, one = 1, big = 1e4000L;
    EXPECT_THROW(float_checked([&] { return one / zero; }), EZeroDivide);
    EXPECT_THROW(float_checked([&] { return std::sqrt(-one); }), EInvalidOp);
    EXPECT_THROW(float_checked([&] { return big * big; }), EOverflow);
    EXPECT_EQ(float_checked([&] { return one + one; }), 2);
    EXPECT_THROW(checked_divide(1, 0), EZeroDivide);
    EXPECT_THROW(checked_divide(0, 0), EInvalidOp);
}
