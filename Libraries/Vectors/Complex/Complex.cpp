/*
 * Builds complex functions from real exp, log and trigonometric calls on the two parts.
 */
#include "Complex.h"

TComplex complex_cos(TComplex z) {
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

TComplex complex_sin(TComplex z) {
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

TComplex complex_exp(TComplex z) {
    const long double m = std::exp(z.re);
    return {m * std::cos(z.im), m * std::sin(z.im)};
}

TComplex complex_power(TComplex z, TComplex w) {
    if (w.re == 0 && w.im == 0) return {1, 0};
    if (z.re == 0) return {1, 0};
    // Computes exp(w · ln z), with ln z = l + i·theta. For z = (1, 1) and w = (2, 0), m is 2 and
    // phi is pi/2, giving about (0, 2).
    const long double l = std::log(complex_abs(z));
    const long double theta = std::atan2(z.im, z.re);
    const long double m = std::exp(l * w.re - theta * w.im);
    const long double phi = l * w.im + theta * w.re;
    return {m * std::cos(phi), m * std::sin(phi)};
}

long double real_power(long double base, long double exponent) {
    if (base > 0) return std::exp(exponent * std::log(base));
    return 1;
}
