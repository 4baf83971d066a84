#pragma once
// Complex arithmetic in 80-bit extended precision, as far as the escape-time maps need it. Every
// operation returns a new value; the formulas are the textbook ones written out part by part, so that
// the maps give the same numbers wherever they are evaluated.
#include "Exceptions.h"
#include "Float_Check.h"

#include <cmath>

struct TComplex {
    long double re = 0;
    long double im = 0;
};

inline TComplex complex_make(long double p, long double q) {
    return {p, q};
}
inline long double complex_re(TComplex z) {
    return z.re;
}
inline TComplex complex_add(TComplex z, TComplex w) {
    return {z.re + w.re, z.im + w.im};
}
inline TComplex complex_sub(TComplex z, TComplex w) {
    return {z.re - w.re, z.im - w.im};
}
inline TComplex complex_add_real(TComplex z, long double r) {
    return {z.re + r, z.im};
}
inline TComplex complex_sub_real(TComplex z, long double r) {
    return {z.re - r, z.im};
}
inline TComplex real_sub_complex(long double r, TComplex z) {
    return {r - z.re, -z.im};
}
inline TComplex complex_mul(TComplex z, TComplex w) {
    return {z.re * w.re - z.im * w.im, z.re * w.im + z.im * w.re};
}
inline TComplex real_mul_complex(long double r, TComplex z) {
    return complex_mul({r, 0}, z);
}
inline TComplex complex_conj(TComplex z) {
    return {z.re, -z.im};
}

// A zero divisor is reported as a division by zero even when the dividend is zero too: a map that
// divides by a vanishing complex number has met a pole, whatever its numerator.
inline TComplex complex_div_real(TComplex z, long double r) {
    if (r == 0) throw EZeroDivide(zero_divide_text);
    return {z.re / r, z.im / r};
}
inline TComplex complex_div(TComplex z, TComplex w) {
    return complex_div_real(complex_mul(z, complex_conj(w)), complex_re(complex_mul(w, complex_conj(w))));
}

// Scaled by the larger part so that the square never overflows before the root is taken.
inline long double complex_abs(TComplex z) {
    const long double a = std::fabs(z.re);
    const long double b = std::fabs(z.im);
    if (a == 0) return b;
    if (b == 0) return a;
    if (a <= b) {
        const long double r = a / b;
        return b * std::sqrt(1 + r * r);
    }
    const long double r = b / a;
    return a * std::sqrt(1 + r * r);
}

TComplex complex_cos(TComplex z);
TComplex complex_sin(TComplex z);
TComplex complex_exp(TComplex z);
// z to the power w through the polar form; (1, 0) for w = 0 and, by convention, for every z on the
// imaginary axis.
TComplex complex_power(TComplex z, TComplex w);
// e^(exponent·ln base) for a positive base, else 1.
long double real_power(long double base, long double exponent);
