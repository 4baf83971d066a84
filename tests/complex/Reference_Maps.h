/*
 * Computes the level set, potential or distance value of a complex map at one point. kind() turns
 * a type word into a TKind, a bundle of functions and limits, and evaluate() runs it: it makes the
 * constant, starts a TState, steps it while the method's inside test holds, and turns the last
 * state into a value. Each step changes the state in place, so the tests and measures read what
 * the latest step left. Sterling's level set runs in its own loop, while its other two methods
 * share Mandelbrot's functions. Results that are infinite or NaN come back as nullopt.
 */
#pragma once
// A second, deliberately plain rendering of the ten maps on std::complex, written from their
// definitions and not from the library's code, so that the two can be compared point by point.
#include <cmath>
#include <complex>
#include <functional>
#include <optional>
#include <string>

namespace reference {

using C = std::complex<long double>;

// z is the orbit point, and the rest is what a formula carries between steps: w is the previous z
// for Fibonacci, d the value Newton tests for escape, and c the constant, which Spider changes as
// it goes. The initializers in kind() are positional, so the member order matters.
struct TState {
    C z, w, d, c;
    // Set by evaluate() after each step; Julia's tests read it to tell the starting point from the
    // orbit.
    int steps = 0;
};

// The tests fill this by position as a, b, initialization, limit, so the order must stay.
struct TSettings {
    long double a = 0, b = 0;
    int initialization = 0; // 0 point, 1 (a, b), 2 a given random pair
    int limit = 255;
    // For the random initialization: the two uniform numbers the evaluation draws.
    long double u1 = 0, u2 = 0;
};

using Test = std::function<bool(const TState&)>;
using Measure = std::function<long double(const TState&)>;

// A function left empty throws std::bad_function_call when it is called, so a kind must set start,
// step and the functions of each method it is used with.
struct TKind {
    std::function<TState(long double x, long double y, C c)> start;
    std::function<void(TState&)> step;
    // The constant by initialization; Cardioid's differs.
    std::function<C(long double x, long double y, const TSettings&)> constant;
    Test level_inside;
    Test potential_inside;
    int potential_fixed_limit = 0; // 0: the iteration limit
    // Makes the potential 0 for a point that starts outside, where form() with n = 0 would give a
    // value.
    bool potential_needs_a_step = false;
    Measure potential_measure;
    Test distance_inside, distance_escaped;
    // Bound on the derivative's real and imaginary parts; above it the distance is 0. The
    // comparison is signed, so a large negative part passes.
    long double over = 0;
    Measure distance_measure;
    bool barnsley_guards = false, newton_guards = false;
};

inline long double parts(const TState& s) {
    return s.z.real() + s.z.imag();
}
inline long double modulus(C z) {
    return std::abs(z);
}

inline C pick(long double x, long double y, const TSettings& s) {
    if (s.initialization == 0) return {x, y};
    if (s.initialization == 1) return {s.a, s.b};
    // Both parts are drawn from the interval between a and b, in whichever order these come. With
    // a = -0.4 and b = 0.7, lo is -0.4 and d is 1.1, so a uniform number of 0.5 gives 0.15.
    const long double lo = std::min(s.a, s.b), d = std::fabs(s.a - s.b);
    return {lo + d * s.u1, lo + d * s.u2};
}

// Mandelbrot at (1, 1) leaves after 5 steps with |z|² = 88528898, whose logarithm is about 18.3;
// 255 · 0.5 · 18.3 / 2^5 is about 72.9, rounded to 73. A measure of 0 makes the result infinite,
// which evaluate() turns into nullopt.
inline long double form(long double limit, long double s, int n) {
    return std::nearbyint(limit * 0.5L * std::log(s) / std::pow(2.0L, n));
}

// nullopt when the evaluation meets a non-finite number.
inline std::optional<long double> evaluate(const TKind& kind, int method, long double x, long double y,
                                           const TSettings& settings) {
    TState s = kind.start(x, y, kind.constant(x, y, settings));
    // A fixed limit replaces the iteration limit both in the loop and as the factor in form().
    const int limit = method == 1 && kind.potential_fixed_limit ? kind.potential_fixed_limit : settings.limit;
    const Test& inside = method == 0   ? kind.level_inside
                         : method == 1 ? kind.potential_inside
                                       : kind.distance_inside;
    // Indexes run from 0 to the limit, so this function takes limits up to 255.
    C orbit[256];
    // This value has no effect on the derivative: it is multiplied by a derivative that starts at
    // 0, so the first pass gives 1 for whatever point the orbit started from.
    orbit[0] = 0;
    int n = 0;
    while (n < limit && inside(s)) {
        kind.step(s);
        ++n;
        s.steps = n;
        orbit[n] = s.z;
    }
    auto finite = [](long double v) -> std::optional<long double> {
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    };
    if (method == 0) return n;
    if (method == 1) {
        // A point that escapes exactly on the last permitted step also counts as not escaped.
        if (n >= limit || (kind.potential_needs_a_step && n == 0)) return 0.0L;
        return finite(form(limit, kind.potential_measure(s), n));
    }
    // The escape test can be narrower than the negated inside test. Fibonacci leaves its loop on
    // |z| but needs re + im above 100000 here, so an orbit that left in the negative direction
    // gets 0.
    if (!kind.distance_escaped(s)) return 0.0L;
    long double xd = 0, yd = 0;
    // Uses the points before each step, orbit[0] to orbit[n - 1]; the last point enters only
    // through the measure.
    for (int i = 0; i < n; ++i) {
        // The derivative of z² + c: 2·z·d + 1.
        const C next = 2.0L * orbit[i] * C(xd, yd) + 1.0L;
        xd = next.real();
        yd = next.imag();
        if (std::max(xd, yd) > kind.over) return 0.0L;
    }
    long double size = kind.distance_measure(s);
    long double derivative = std::hypot(xd, yd);
    if (kind.barnsley_guards) {
        if (size < 0) size = 1e-1000L;
        // With no step taken the derivative is still 0. Barnsley 1 at (2, 1) starts with the sum
        // 3, above its bound 2, and returns 1 here instead of dividing by 0.
        if (derivative == 0) return 1.0L;
    }
    if (kind.newton_guards) {
        // Newton stops on d but measures z, so the measure can be 0 or close to it. The floor
        // keeps the logarithm finite; 1e-1000 is below the range of double and needs an extended
        // long double.
        if (size < 1e-1000L) size = 1e-1000L;
        if (derivative < 1e-9L) derivative = 1e-9L;
    }
    return finite(std::log(size) * std::sqrt(size) / derivative);
}

inline Test radius(long double r) {
    // r is captured by value because the returned test outlives this call.
    return [r](const TState& s) { return modulus(s.z) < r; };
}

// An unknown word returns a kind without start and step, which fails as soon as evaluate() calls
// it.
inline TKind kind(const std::string& type_word) {
    TKind k;
    k.constant = pick;
    auto from_point = [](long double x, long double y, C c) { return TState{{x, y}, {x, y}, {x, y}, c}; };
    auto absolute_parts = [](const TState& s) { return std::fabs(parts(s)); };
    if (type_word == "Mandelbrot" || type_word == "Sterling") {
        k.constant = [](long double x, long double y, const TSettings&) { return C(x, y); };
        k.start = [](long double, long double, C c) { return TState{0, 0, 0, c}; };
        k.step = [](TState& s) { s.z = s.z * s.z + s.c; };
        // std::norm is the squared modulus, so the orbit leaves at |z| of about 316.
        auto below = [](const TState& s) { return std::norm(s.z) < 100000; };
        k.level_inside = k.potential_inside = k.distance_inside = below;
        k.potential_measure = k.distance_measure = [](const TState& s) { return std::norm(s.z); };
        k.distance_escaped = [](const TState& s) { return std::norm(s.z) > 100000; };
        k.over = 1e20L;
    } else if (type_word == "Julia") {
        k.constant = [](long double, long double, const TSettings& s) { return C(s.a, s.b); };
        k.start = from_point;
        k.step = [](TState& s) { s.z = s.z * s.z + s.c; };
        // The first step is taken wherever the point starts, as long as the limit allows one.
        auto below = [](const TState& s) { return s.steps == 0 || std::norm(s.z) < 100000; };
        k.level_inside = k.potential_inside = k.distance_inside = below;
        k.potential_measure = k.distance_measure = [](const TState& s) { return std::norm(s.z); };
        k.distance_escaped = [](const TState& s) { return s.steps > 0 && std::norm(s.z) > 100000; };
        k.over = 1e10L;
    } else if (type_word == "Barnsley 1" || type_word == "Barnsley 2") {
        const bool first = type_word == "Barnsley 1";
        k.start = from_point;
        k.step = [first](TState& s) {
            // Barnsley 2 tests the imaginary part of z·c. A test value of exactly 0 goes to the
            // right branch in both kinds.
            const bool right =
                first ? s.z.real() >= 0 : s.z.real() * s.c.imag() + s.c.real() * s.z.imag() >= 0;
            s.z = (right ? s.z - 1.0L : s.z + 1.0L) * s.c;
        };
        k.level_inside = k.potential_inside = radius(1.9L);
        k.potential_needs_a_step = true;
        if (first) {
            k.potential_measure = [](const TState& s) {
                const long double v = std::fabs(parts(s));
                return v <= 0 ? 1e-1000L : v;
            };
        } else {
            k.potential_fixed_limit = 31;
            // Only a negative sum is replaced; a sum of exactly 0 still reaches the logarithm and
            // yields nullopt.
            k.potential_measure = [](const TState& s) { return parts(s) < 0 ? 1e-1000L : parts(s); };
        }
        const long double bound = first ? 2 : 1.9L;
        // The distance loop stops on the sum re + im, unlike the other two methods, which stop on
        // the modulus.
        k.distance_inside = [bound](const TState& s) { return parts(s) < bound; };
        k.distance_escaped = [bound](const TState& s) { return parts(s) > bound; };
        // The fourth powers of the two bounds: 2^4 = 16 and 1.9^4 = 13.0321.
        k.over = first ? 16 : 13.0321L;
        k.distance_measure = parts;
        k.barnsley_guards = true;
    } else if (type_word == "Cardioid") {
        k.constant = [](long double x, long double y, const TSettings& s) -> C {
            // The point is read as polar coordinates, x the modulus and y the angle;
            // initialization 1 keeps x and takes b as the angle.
            if (s.initialization == 0) return std::polar(x, y);
            if (s.initialization == 1) return std::polar(x, s.b);
            const long double p = s.a * std::cos(s.b), q = s.a * std::sin(s.b);
            const long double lo = std::min(p, q), d = std::fabs(p - q);
            return {lo + d * s.u1, lo + d * s.u2};
        };
        k.start = [](long double, long double, C c) { return TState{0, 0, 0, c}; };
        k.step = [](TState& s) { s.z = s.z * s.z + s.c; };
        k.level_inside = k.potential_inside = k.distance_inside = radius(4);
        k.potential_measure = k.distance_measure = absolute_parts;
        k.distance_escaped = [](const TState& s) { return modulus(s.z) > 4; };
        k.over = 256;
    } else if (type_word == "Fibonacci" || type_word == "Lambda") {
        k.start = from_point;
        if (type_word == "Fibonacci")
            k.step = [](TState& s) {
                // The old z must be saved before it is overwritten, since it becomes the next w.
                const C t = s.z;
                s.z = s.z * s.w + s.c;
                s.w = t;
            };
        else
            k.step = [](TState& s) { s.z = s.c * s.z * (1.0L - s.z); };
        k.level_inside = k.potential_inside = radius(4);
        k.potential_measure = absolute_parts;
        k.distance_inside = radius(100000);
        k.distance_escaped = [](const TState& s) { return parts(s) > 100000; };
        k.over = 1e20L;
        k.distance_measure = parts;
    } else if (type_word == "Newton") {
        k.start = from_point;
        k.step = [](TState& s) {
            const C e = std::exp(s.z);
            // d is taken from the old z, so it must be computed before z is replaced. The inside
            // tests look at d, which starts as the point itself.
            s.d = (std::sin(s.z) + e) - s.z;
            s.z = s.c * (s.d / std::cos(s.z)) + e;
        };
        auto d_below = [](long double r) { return [r](const TState& s) { return modulus(s.d) < r; }; };
        k.level_inside = d_below(4);
        k.potential_inside = d_below(16);
        k.distance_inside = d_below(2);
        k.distance_escaped = [](const TState& s) { return modulus(s.d) > 2; };
        k.potential_measure = k.distance_measure = absolute_parts;
        k.over = 50;
        k.newton_guards = true;
    } else if (type_word == "Spider") {
        k.start = from_point;
        k.step = [](TState& s) {
            s.z = s.z * s.z + s.c;
            // Uses the z just computed; swapping the two lines would give another orbit. From z =
            // c = 1, z becomes 2 and c 2.5, then z becomes 6.5.
            s.c = s.c / 2.0L + s.z;
        };
        k.level_inside = k.potential_inside = k.distance_inside = radius(4);
        k.potential_measure = absolute_parts;
        k.distance_escaped = [](const TState& s) { return parts(s) > 6.28L; };
        k.over = 6.28L * 6.28L * 6.28L * 6.28L;
        k.distance_measure = parts;
    }
    return k;
}

// Sterling's own level set: z ← (z/a)^z / (b·z)², the power through the principal logarithm.
inline std::optional<long double> sterling_level_set(long double x, long double y, long double a,
                                                     long double b, int limit) {
    C z(x, y);
    int n = 0;
    // A limit of 0 or less returns 0 before the formula is evaluated, even at z = 0.
    while (n < limit && std::abs(z) < 4) {
        const C base = z / a;
        // A base with real part 0 gives the power 1, the special case complex_power has too. At z
        // = 0 the divisor below is then 0, and the result is nullopt.
        const C power = base.real() == 0 || z == C(0) ? C(1) : std::exp(z * std::log(base));
        const C v = b * z;
        z = power / (v * v);
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return std::nullopt;
        ++n;
    }
    return n;
}

} // namespace reference
