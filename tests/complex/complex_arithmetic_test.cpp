/*
 * Checks the complex and real arithmetic functions against values worked out by hand, mathematical
 * identities and the standard library. The tests are independent and share no state. Besides
 * ordinary values they fix the special cases callers can meet: division by zero throws
 * EZeroDivide, and some powers are defined as 1 where the general formula has no use.
 */
#include "Complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct TAbs_Case {
    TComplex z;
    long double expected;
};

TEST(Complex_Arithmetic, AbsoluteValueOfEachBranch) {
    const TAbs_Case cases[] = {
        {{3, 4}, 5},
        {{0, -2}, 2},
        {{-2, 0}, 2},
        {{4, 3}, 5},
        {{-1, 1}, std::sqrt(2.0L)},
        // Real and imaginary parts whose squares would overflow an extended number.
        {{3e3000L, 4e3000L}, 5e3000L},
    };
    // The quotient makes the tolerance relative. It also keeps the largest case comparable,
    // because EXPECT_NEAR works on doubles and 5e3000 is far beyond their range.
    for (const auto& c : cases)
        EXPECT_NEAR(complex_abs(c.z) / c.expected, 1, 1e-18) << c.z.re << " " << c.z.im;
    // Checked apart from the table, whose check divides by the expected value.
    EXPECT_EQ(complex_abs({0, 0}), 0);
}

TEST(Complex_Arithmetic, ProductsQuotientsAndRealMixes) {
    // 1 / i = -i.
    const TComplex q = complex_div({1, 0}, {0, 1});
    EXPECT_EQ(q.re, 0);
    EXPECT_EQ(q.im, -1);
    const TComplex p = complex_mul({1, 2}, {3, -4}); // 3 - 4i + 6i + 8 = 11 + 2i
    EXPECT_EQ(p.re, 11);
    EXPECT_EQ(p.im, 2);
    // Dividing the product by its second factor must give back 1 + 2i: (11 + 2i)(3 + 4i) / 25 =
    // (25 + 50i) / 25.
    const TComplex back = complex_div(p, {3, -4});
    EXPECT_NEAR(back.re, 1, 1e-18);
    EXPECT_NEAR(back.im, 2, 1e-18);
    const TComplex r = real_sub_complex(1, {3, 5});
    EXPECT_EQ(r.re, -2);
    EXPECT_EQ(r.im, -5);
    const TComplex m = real_mul_complex(2, {3, -1});
    EXPECT_EQ(m.re, 6);
    EXPECT_EQ(m.im, -2);
    EXPECT_EQ(complex_sub_real({1, 1}, 1).re, 0);
    EXPECT_EQ(complex_add_real({1, 1}, 1).re, 2);
    EXPECT_EQ(complex_div_real({4, -2}, 2).im, -1);
}

TEST(Complex_Arithmetic, DividingByZeroIsADivisionByZero) {
    EXPECT_THROW(complex_div_real({1, 1}, 0), EZeroDivide);
    // 0 / 0 raises the same class as 1 / 0, not a separate one for an undefined result.
    EXPECT_THROW(complex_div({0, 0}, {0, 0}), EZeroDivide);
    EXPECT_THROW(complex_div({1, 0}, {0, 0}), EZeroDivide);
}

TEST(Complex_Arithmetic, ElementaryFunctionsMeetTheirIdentities) {
    const long double pi = std::numbers::pi_v<long double>;
    // The stored π is rounded, so the imaginary part is a tiny number and not exactly 0; hence the
    // tolerance.
    const TComplex e = complex_exp({0, pi});
    EXPECT_NEAR(e.re, -1, 1e-18);
    EXPECT_NEAR(e.im, 0, 1e-18);
    // cos² + sin² = 1 for a complex argument too.
    const TComplex z{0.7L, -1.3L};
    const TComplex c = complex_cos(z), s = complex_sin(z);
    const TComplex one = complex_add(complex_mul(c, c), complex_mul(s, s));
    EXPECT_NEAR(one.re, 1, 1e-17);
    EXPECT_NEAR(one.im, 0, 1e-17);
    // sin(i) = i·sinh(1), cos(i) = cosh(1).
    EXPECT_NEAR(complex_sin({0, 1}).im, std::sinh(1.0L), 1e-18);
    EXPECT_NEAR(complex_cos({0, 1}).re, std::cosh(1.0L), 1e-18);
}

TEST(Complex_Arithmetic, PowerSpecialCasesGiveOne) {
    // An exponent of 0 gives 1 for any of these bases, 0 included.
    const TComplex zs[] = {{0, 0}, {0, 2}, {3, -1}, {-2, 0.5L}};
    for (const TComplex& z : zs) {
        const TComplex p = complex_power(z, {0, 0});
        EXPECT_EQ(p.re, 1);
        EXPECT_EQ(p.im, 0);
    }
    // A base whose real part is exactly 0 gives 1 whatever the exponent, so (2i)^1 is 1 here and
    // not 2i.
    const TComplex ws[] = {{1, 0}, {0, 1}, {-2, 3}};
    for (const TComplex& w : ws) {
        const TComplex p = complex_power({0, 2}, w);
        EXPECT_EQ(p.re, 1);
        EXPECT_EQ(p.im, 0);
    }
}

TEST(Complex_Arithmetic, PowerThroughThePolarForm) {
    const TComplex square = complex_power({1, 1}, {2, 0}); // (1 + i)² = 2i
    EXPECT_NEAR(square.re, 0, 1e-17);
    EXPECT_NEAR(square.im, 2, 1e-17);
    // -4 has modulus 4 and angle π; the power 0.5 takes the root of the modulus and halves the
    // angle, which gives 2 at π/2, or 2i.
    const TComplex root = complex_power({-4, 0}, {0.5L, 0}); // principal root of -4
    EXPECT_NEAR(root.re, 0, 1e-17);
    EXPECT_NEAR(root.im, 2, 1e-17);
    // The tiny real part avoids the special case for a real part of 0, yet is too small to move
    // the result, about 0.2079.
    const TComplex i_to_i = complex_power({1e-300L, 1}, {0, 1}); // i^i = e^(-π/2) (real part ≠ 0)
    EXPECT_NEAR(i_to_i.re, std::exp(-std::numbers::pi_v<long double> / 2), 1e-17);
}

TEST(Complex_Arithmetic, RealPowerOfPositiveBasesOnly) {
    for (int n = 0; n <= 255; n += 17)
        EXPECT_NEAR(real_power(2, n) / std::ldexp(1.0L, n), 1, 1e-17) << n;
    // Bases of 0 or below give 1 whatever the exponent, so the cube root of -8 is not -2 here.
    EXPECT_EQ(real_power(0, 3), 1);
    EXPECT_EQ(real_power(-8, 1.0L / 3), 1);
}

} // namespace
