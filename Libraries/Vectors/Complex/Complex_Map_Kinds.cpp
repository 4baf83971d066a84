/*
 * Computes the value of one point for each escape-time map. A recurrence is stepped until a size
 * test fails or the iteration limit is reached; the step count, the last value and, for the
 * distance, the recorded orbit are then turned into a number. Kinds on complex values supply an
 * orbit struct and their thresholds to shared loops, while Mandelbrot and Julia have loops of
 * their own on real and imaginary parts. A point whose loop runs to the limit gets that limit as
 * its level set and 0 as its potential. The compute_column methods pass the three point functions
 * on to the column fillers.
 */
#include "Complex_Map_Kinds.h"

#include "Checked.h"
#include "Float_Faults.h"
#include "Number_Text.h"

#include <array>
#include <cmath>

namespace {

// The nearest extended value to 10^-1000: the floor of size measures whose logarithm is taken.
constexpr long double tiny_size = 1e-1000L;

using TOrbit = std::array<TComplex, 256>;

// A signed size measure: (-5, 5) gives 0 although z is not small. Callers therefore compare it
// with a bound, take its magnitude or floor it before its logarithm is used.
long double sum(TComplex z) {
    return z.re + z.im;
}

// Round(limit · ½·ln(s) / 2^n): the potential is always a whole number. The power of two has been
// e^(n·ln 2), a few units in the last place away from 2^n; dividing by 2^n exactly gives the same
// whole number except next to a half, where the quotient is formed as it always was.
long double potential_form(long double limit, long double s, unsigned n) {
    // With limit 100, ln(s) = 8 and n = 3 this is 400, the quotient is 400 / 8 = 50, and 50 is
    // returned.
    const long double scaled = limit * 0.5L * std::log(s);
    const long double quotient = std::ldexp(scaled, -static_cast<int>(n));
    // The rounded value is accepted when the quotient lies further from a half than 1e-15 of its
    // own size. At 12.3 the gap is 0.2 and 12 is returned; at 12.5 the gap is 0 and the longer
    // path decides.
    const long double rounded = float_faults::round_even(quotient);
    // An infinite or undefined quotient takes the old path too: inf - inf would raise a fault of its own.
    if (std::isfinite(quotient) && 0.5L - std::fabs(quotient - rounded) > std::fabs(quotient) * 1e-15L)
        return rounded;
    // Very large quotients end up here as well, because beyond about 5e14 the tolerance is wider
    // than half a unit.
    return float_faults::round_even(scaled / real_power(2, n));
}

// The derivative of z² + c along orbit[0] .. orbit[n - 1]; false once its larger part (by sign, not
// magnitude) has passed `over`.
bool derivative_in_bounds(const TOrbit& orbit, unsigned n, long double over, long double& xd,
                          long double& yd) {
    // The recurrence is d = 2·z·d + 1, split into parts and started from 0. With orbit[0] = 0 the
    // first step gives (1, 0); if orbit[1] is (0.5, 0), the second gives (2, 0).
    xd = 0;
    yd = 0;
    bool overflow = false;
    for (unsigned i = 0; i < n && !overflow; ++i) {
        // Kept in t until yd has been formed, because yd needs the old xd.
        const long double t = 2 * (orbit[i].re * xd - orbit[i].im * yd) + 1;
        yd = 2 * (orbit[i].im * xd + orbit[i].re * yd);
        xd = t;
        overflow = (xd > yd ? xd : yd) > over;
    }
    return !overflow;
}

long double derivative_size(long double xd, long double yd) {
    return std::sqrt(xd * xd + yd * yd);
}

// --- Mandelbrot: z² + c from 0 with c the point, on real and imaginary parts ---

constexpr long double mandelbrot_radius = 100000;

// The radius is compared with the squared magnitude, so the orbit is left once |z| reaches about
// 316. The test comes before the step: c = (0, 0) stays at 0 and returns the limit, while c =
// (400, 0) has the square 160000 after one step and returns 1.
std::uint8_t mandelbrot_level_set(long double x, long double y, std::uint8_t limit) {
    long double zx = 0, zy = 0, x2 = 0, y2 = 0;
    std::uint8_t n = 0;
    while (n < limit && x2 + y2 < mandelbrot_radius) {
        // The new real part waits in t because the next line still needs the old zx. The squares
        // x2 and y2 serve both this line and the loop test, so each is computed once per step.
        const long double t = x2 - y2 + x;
        zy = 2 * zx * zy + y;
        zx = t;
        x2 = zx * zx;
        y2 = zy * zy;
        ++n;
    }
    return n;
}

// Repeats the level-set loop because it needs the final squares as well as the count. When n <
// limit the loop ended on the radius, so for finite values s is at least 100000 and its logarithm
// is positive. For c = (400, 0) and limit 100, n is 1 and the result is Round(50 · 11.983 / 2) =
// 300.
long double mandelbrot_potential(long double x, long double y, std::uint8_t limit) {
    long double zx = 0, zy = 0, x2 = 0, y2 = 0;
    std::uint8_t n = 0;
    while (n < limit && x2 + y2 < mandelbrot_radius) {
        const long double t = x2 - y2 + x;
        zy = 2 * zx * zy + y;
        zx = t;
        x2 = zx * zx;
        y2 = zy * zy;
        ++n;
    }
    return n < limit ? potential_form(limit, x2 + y2, n) : 0;
}

// Gives ln(s)·sqrt(s) / |D|, where s is the squared magnitude of the last z and D the derivative
// along the orbit. For c = (400, 0) one step is made, D is (1, 0) and the result is about 11.983 ·
// 400 = 4793.
long double mandelbrot_distance(long double x, long double y, std::uint8_t limit) {
    constexpr long double over = 1e20L;
    TOrbit orbit;
    orbit[0] = {0, 0};
    long double zx = 0, zy = 0, x2 = 0, y2 = 0;
    std::uint8_t n = 0;
    while (n < limit && x2 + y2 < mandelbrot_radius) {
        const long double t = x2 - y2 + x;
        zy = 2 * zx * zy + y;
        zx = t;
        x2 = zx * zx;
        y2 = zy * zy;
        ++n;
        orbit[n] = {zx, zy};
    }
    // Decided by the radius and not by n, so a point that escapes on the last permitted step still
    // gets a distance although its potential is 0. Written as a negation, the test also sends NaN
    // to 0.
    if (!(x2 + y2 > mandelbrot_radius)) return 0;
    long double xd, yd;
    // A derivative beyond the bound would make the quotient very small, so the point is given 0,
    // as one that did not escape.
    if (!derivative_in_bounds(orbit, n, over, xd, yd)) return 0;
    const long double s = x2 + y2;
    return std::log(s) * std::sqrt(s) / derivative_size(xd, yd);
}

// --- the kinds on complex values: an orbit state, one step, and the frame around it ---

// Steps while n < limit and the test holds; the number of steps.
template <class Orbit, class Test> std::uint8_t iterate(Orbit& orbit, std::uint8_t limit, Test holds) {
    // The test sees the orbit before each step, so a start that already fails it returns 0 and is
    // left unchanged.
    std::uint8_t n = 0;
    while (n < limit && holds(orbit)) {
        orbit.step();
        ++n;
    }
    return n;
}

// The same, recording z after every step; orbit[0] is 0, not the start.
template <class Orbit, class Test>
std::uint8_t iterate_recording(Orbit& orbit, std::uint8_t limit, Test holds, TOrbit& recorded) {
    // The limit has 8 bits, so n is at most 255 and recorded[n] stays within the 256 entries.
    // Entries past n are left unset; derivative_in_bounds reads no further than n - 1.
    recorded[0] = {0, 0};
    std::uint8_t n = 0;
    while (n < limit && holds(orbit)) {
        orbit.step();
        ++n;
        recorded[n] = orbit.z;
    }
    return n;
}

// Here the radius is compared with complex_abs itself, unlike the Mandelbrot and Julia loops,
// which compare a square. A radius of 100000 therefore lets these orbits run much further than the
// same number does there.
template <class Orbit> bool inside(const Orbit& orbit, long double radius) {
    return complex_abs(orbit.z) < radius;
}

// The sign of the real part picks the branch: (z - 1)·c from 0 upwards, (z + 1)·c below. Both (1,
// 0) and (-1, 0) are sent to 0.
struct TBarnsley1_Orbit {
    TComplex z, c;
    void step() {
        z = z.re >= 0 ? complex_mul(complex_sub_real(z, 1), c) : complex_mul(complex_add_real(z, 1), c);
    }
};

// The same two branches as Barnsley 1, but picked by the sign of the imaginary part of z·c, so the
// choice depends on the constant too.
struct TBarnsley2_Orbit {
    TComplex z, c;
    void step() {
        z = z.re * c.im + c.re * z.im >= 0 ? complex_mul(complex_sub_real(z, 1), c)
                                           : complex_mul(complex_add_real(z, 1), c);
    }
};

// The Cardioid methods start z at 0, so the first step yields c itself and the point acts through
// the constant alone.
struct TSquare_Orbit {
    TComplex z, c;
    void step() { z = complex_add(complex_mul(z, z), c); }
};

// w is the z of one step earlier. The callers start both at the point, so the first step gives z²
// + c; t saves the old z, which has to become w after z is overwritten.
struct TFibonacci_Orbit {
    TComplex z, w, c;
    void step() {
        const TComplex t = z;
        z = complex_add(complex_mul(z, w), c);
        w = t;
    }
};

// Computes c·z·(1 - z). Both 0 and 1 are sent to 0 and stay there, so an orbit started at either
// runs to the limit.
struct TLambda_Orbit {
    TComplex z, c;
    void step() { z = complex_mul(complex_mul(c, z), real_sub_complex(1, z)); }
};

// Computes d = sin(z) + e^z - z, then c·d / cos(z) + e^z as the new z. Both use the z from before
// the step, so d must be formed before z is assigned; the loops test d and not z.
struct TNewton_Orbit {
    TComplex z, d, c;
    void step() {
        const TComplex e = complex_exp(z);
        d = complex_sub(complex_add(complex_sin(z), e), z);
        z = complex_add(complex_mul(c, complex_div(d, complex_cos(z))), e);
    }
};

// c is a working copy: it moves with the orbit and starts afresh at every point.
struct TSpider_Orbit {
    TComplex z, c;
    void step() {
        // The order matters, since c is halved and then increased by the z just computed. From z =
        // c = 1 the step gives z = 2 and c = 0.5 + 2 = 2.5.
        z = complex_add(complex_mul(z, z), c);
        c = complex_add(complex_div_real(c, 2), z);
    }
};

// The continuous potential of the kinds whose size measure is |re + im| and whose form applies for
// every n < N.
template <class Orbit, class Test> long double plain_potential(Orbit orbit, std::uint8_t limit, Test holds) {
    // The orbit is a copy owned by this call, so it can be advanced freely. A start already
    // outside gives n = 0 and passes through the form with no division by a power of two.
    const std::uint8_t n = iterate(orbit, limit, holds);
    return n < limit ? potential_form(limit, std::fabs(sum(orbit.z)), n) : 0;
}

// The distance estimate ln(s)·sqrt(s) / D of the kinds without guards, s taken by `measure`.
template <class Orbit, class Loop, class Escape, class Measure>
long double plain_distance(Orbit orbit, std::uint8_t limit, Loop holds, Escape escaped, long double over,
                           Measure measure) {
    // The loop test and the escape test are separate, so leaving the loop does not by itself count
    // as an escape. Spider leaves at |z| ≥ 4 but wants a sum above 6.28: z = (4, 1) ends the loop
    // and still gives 0.
    TOrbit recorded;
    const std::uint8_t n = iterate_recording(orbit, limit, holds, recorded);
    if (!escaped(orbit)) return 0;
    long double xd, yd;
    if (!derivative_in_bounds(recorded, n, over, xd, yd)) return 0;
    const long double s = measure(orbit.z);
    return std::log(s) * std::sqrt(s) / derivative_size(xd, yd);
}

// Barnsley's distance estimate: a negative size measure is floored and a vanishing derivative gives 1.
template <class Orbit> long double barnsley_distance(Orbit orbit, std::uint8_t limit, long double bound) {
    // The loop and the escape test both use the signed sum, so z = (-9, 0) goes on iterating. The
    // derivative bound is the fourth power of the sum's bound: 16 for 2, about 13.03 for 1.9.
    TOrbit recorded;
    const std::uint8_t n = iterate_recording(
        orbit, limit, [bound](const Orbit& o) { return sum(o.z) < bound; }, recorded);
    if (!(sum(orbit.z) > bound)) return 0;
    long double xd, yd;
    if (!derivative_in_bounds(recorded, n, bound * bound * bound * bound, xd, yd)) return 0;
    long double s = sum(orbit.z);
    if (s < 0) s = tiny_size;
    const long double d = derivative_size(xd, yd);
    // Reached for instance with n = 0: a start of (3, 0) against the bound 2 makes no step, the
    // derivative stays (0, 0), and dividing by it is avoided.
    if (d == 0) return 1;
    return std::log(s) * std::sqrt(s) / d;
}

// The radius is captured by value, since the lambda outlives this call. Its generic parameter lets
// one test serve each orbit struct that has a z.
auto inside_radius(long double radius) {
    return [radius](const auto& orbit) { return inside(orbit, radius); };
}

} // namespace

// Each kind's column runs its own three methods without the calls through the vtable.
#define VELUTONE_COLUMN_OF(NAME)                                                                             \
    void NAME::compute_column(std::int32_t i, std::int32_t count, TMap_Column& column) const {               \
        fill_column(                                                                                         \
            i, count, column,                                                                                \
            [this](long double x, long double y) { return NAME::compute_level_set(x, y); },                  \
            [this](long double x, long double y) { return NAME::compute_continuous_potential(x, y); },       \
            [this](long double x, long double y) { return NAME::compute_distance_estimator(x, y); });        \
    }

// Mandelbrot and Julia are not in this list because they define compute_column by hand further
// down.
VELUTONE_COLUMN_OF(TBarnsley1_Vector)
VELUTONE_COLUMN_OF(TBarnsley2_Vector)
VELUTONE_COLUMN_OF(TCardioid_Vector)
VELUTONE_COLUMN_OF(TFibonacci_Vector)
VELUTONE_COLUMN_OF(TLambda_Vector)
VELUTONE_COLUMN_OF(TNewton_Vector)
VELUTONE_COLUMN_OF(TSpider_Vector)
VELUTONE_COLUMN_OF(TSterling_Vector)

#undef VELUTONE_COLUMN_OF

// --- Mandelbrot ---

void TMandelbrot_Vector::set_defaults() {
    // The base defaults come first and the kind's own are applied on top. The constructor calls
    // this method too, so a new map starts out with these values; the other kinds follow the same
    // order.
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Mandelbrot", -2.5L, 1.5L, -1.5L, 1.5L, 0, 0, 0, initialization_mandelbrot});
}

long double TMandelbrot_Vector::compute_level_set(long double x, long double y) const {
    return mandelbrot_level_set(x, y, iteration_limit());
}

long double TMandelbrot_Vector::compute_continuous_potential(long double x, long double y) const {
    return mandelbrot_potential(x, y, iteration_limit());
}

long double TMandelbrot_Vector::compute_distance_estimator(long double x, long double y) const {
    return mandelbrot_distance(x, y, iteration_limit());
}

// The limit is the same for every point, so the two cheapest maps take it once per column; a limit
// out of range fails the column, whose points then fail one by one.
void TMandelbrot_Vector::compute_column(std::int32_t i, std::int32_t count, TMap_Column& column) const {
    const std::uint8_t limit = iteration_limit();
    auto level_set = [limit](long double x, long double y) { return mandelbrot_level_set(x, y, limit); };
    // Level sets are whole counts and go to fill_counts with a single function; the other
    // estimators go through fill_column, which receives all three.
    if (estimator == method_level_set) return fill_counts(i, count, column, level_set);
    fill_column(
        i, count, column, level_set,
        [limit](long double x, long double y) { return mandelbrot_potential(x, y, limit); },
        [limit](long double x, long double y) { return mandelbrot_distance(x, y, limit); });
}

// --- Julia: z² + (a, b) from the point, on real and imaginary parts ---

void TJulia_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Julia", -2.5L, 2.5L, -2.5L, 2.5L, 0, 1, 2, initialization_julia});
}

namespace {

constexpr long double julia_radius = 100000;

// Iterates from (x, y) while n < limit and the squared radius (0 before the first step) stays below
// the bound; records z after every step when asked.
std::uint8_t julia_iterate(long double& zx, long double& zy, long double& r2, long double a, long double b,
                           std::uint8_t limit, TOrbit* recorded) {
    // Starting at 0 instead of the point's own square lets the first test pass wherever the point
    // lies. With a limit above 0 at least one step is made, so even a distant point has a level
    // set of 1 or more.
    r2 = 0;
    if (recorded) (*recorded)[0] = {0, 0};
    std::uint8_t n = 0;
    while (n < limit && r2 < julia_radius) {
        // p must be taken before zx and zy change. The product of sum and difference is zx² - zy²
        // with one multiplication: for (3, 1) t is 4 · 2 = 8 plus a, and the new zy is 3 + 3 = 6
        // plus b.
        const long double p = zx * zy;
        const long double t = (zx + zy) * (zx - zy) + a;
        zy = p + p + b;
        zx = t;
        r2 = zx * zx + zy * zy;
        ++n;
        if (recorded) (*recorded)[n] = {zx, zy};
    }
    return n;
}

std::uint8_t julia_level_set(long double x, long double y, long double a, long double b, std::uint8_t limit) {
    long double r2;
    return julia_iterate(x, y, r2, a, b, limit, nullptr);
}

long double julia_potential(long double x, long double y, long double a, long double b, std::uint8_t limit) {
    long double r2;
    const std::uint8_t n = julia_iterate(x, y, r2, a, b, limit, nullptr);
    // x and y no longer hold the point here: julia_iterate advances them by reference, so this is
    // the squared magnitude of the last z.
    return n < limit ? potential_form(limit, x * x + y * y, n) : 0;
}

long double julia_distance(long double x, long double y, long double a, long double b, std::uint8_t limit) {
    constexpr long double over = 1e10L;
    TOrbit recorded;
    long double r2;
    const std::uint8_t n = julia_iterate(x, y, r2, a, b, limit, &recorded);
    if (!(r2 > julia_radius)) return 0;
    long double xd, yd;
    // recorded[0] is 0 and not the start, so the first step gives the derivative (1, 0) for
    // whatever point. The bound 1e10 is lower than Mandelbrot's 1e20, so the cut to 0 comes at a
    // smaller derivative.
    if (!derivative_in_bounds(recorded, n, over, xd, yd)) return 0;
    const long double s = x * x + y * y;
    return std::log(s) * std::sqrt(s) / derivative_size(xd, yd);
}

} // namespace

long double TJulia_Vector::compute_level_set(long double x, long double y) const {
    return julia_level_set(x, y, a(), b(), iteration_limit());
}

long double TJulia_Vector::compute_continuous_potential(long double x, long double y) const {
    return julia_potential(x, y, a(), b(), iteration_limit());
}

long double TJulia_Vector::compute_distance_estimator(long double x, long double y) const {
    return julia_distance(x, y, a(), b(), iteration_limit());
}

void TJulia_Vector::compute_column(std::int32_t i, std::int32_t count, TMap_Column& column) const {
    const std::uint8_t limit = iteration_limit();
    // Read once and captured by value, because a and b are the same for the whole column.
    const long double ca = a(), cb = b();
    auto level_set = [=](long double x, long double y) { return julia_level_set(x, y, ca, cb, limit); };
    if (estimator == method_level_set) return fill_counts(i, count, column, level_set);
    fill_column(
        i, count, column, level_set,
        [=](long double x, long double y) { return julia_potential(x, y, ca, cb, limit); },
        [=](long double x, long double y) { return julia_distance(x, y, ca, cb, limit); });
}

// --- Barnsley 1 ---

void TBarnsley1_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Barnsley 1", -2, 2, -1.5L, 1.5L, 0.6L, 1.1L, 2, initialization_julia});
}

long double TBarnsley1_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TBarnsley1_Orbit orbit{{x, y}, initial_constant(x, y)};
    return iterate(orbit, limit, inside_radius(1.9L));
}

long double TBarnsley1_Vector::compute_continuous_potential(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TBarnsley1_Orbit orbit{{x, y}, initial_constant(x, y)};
    const std::uint8_t n = iterate(orbit, limit, inside_radius(1.9L));
    // Unlike plain_potential, this gives 0 for n = 0 as well, so a start already outside the
    // radius has no potential.
    if (!(0 < n && n < limit)) return 0;
    long double s = std::fabs(sum(orbit.z));
    // The sum can be 0 for a z outside the radius, such as (2, -2). The floor keeps the logarithm
    // finite, at about -2303.
    if (s <= 0) s = tiny_size;
    return potential_form(limit, s, n);
}

long double TBarnsley1_Vector::compute_distance_estimator(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    // The bound 2 applies to the signed sum, whereas the level set and potential compare
    // complex_abs with 1.9.
    return barnsley_distance(TBarnsley1_Orbit{{x, y}, initial_constant(x, y)}, limit, 2);
}

// --- Barnsley 2 ---

void TBarnsley2_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Barnsley 2", -2, 2, -1.5L, 1.5L, 0.6L, 1.1L, 2, initialization_julia});
}

long double TBarnsley2_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TBarnsley2_Orbit orbit{{x, y}, initial_constant(x, y)};
    return iterate(orbit, limit, inside_radius(1.9L));
}

// Its potential always runs to the fixed limit 31, whatever the iteration limit says (which must
// still be a valid one).
long double TBarnsley2_Vector::compute_continuous_potential(long double x, long double y) const {
    constexpr std::uint8_t fixed_limit = 31;
    iteration_limit();
    TBarnsley2_Orbit orbit{{x, y}, initial_constant(x, y)};
    const std::uint8_t n = iterate(orbit, fixed_limit, inside_radius(1.9L));
    // With an iteration limit of 100, a point that needs 40 steps has level set 40 but potential
    // 0, because this loop stops at 31.
    if (!(0 < n && n < fixed_limit)) return 0;
    // Signed here, where Barnsley 1 takes the magnitude: z = (-3, 1) gives -2, which is floored to
    // tiny_size instead of counting as 2.
    long double s = sum(orbit.z);
    if (s < 0) s = tiny_size;
    return potential_form(fixed_limit, s, n);
}

long double TBarnsley2_Vector::compute_distance_estimator(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    return barnsley_distance(TBarnsley2_Orbit{{x, y}, initial_constant(x, y)}, limit, 1.9L);
}

// --- Cardioid ---

void TCardioid_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Cardioid", -3, 3, -6, 6, 0.85L, 0.6L, 2, initialization_mandelbrot});
}

namespace {

// The point's real part is a radius; its angle is the imaginary part or b, and the random constant
// is drawn around (a, b) taken as radius and angle.
TComplex cardioid_constant(int initialization, long double x, long double y, long double a, long double b,
                           const TVector_Complex_Map& map) {
    // For Mandelbrot the point itself is read as radius and angle. The default case, which covers
    // Julia, fixes the angle at b and ignores y, so points with the same x share one constant and,
    // as the orbit starts at 0, one result.
    switch (initialization) {
    case initialization_mandelbrot:
        return {x * std::cos(y), x * std::sin(y)};
    case initialization_random:
        return map.random_constant(a * std::cos(b), a * std::sin(b));
    default:
        return {x * std::cos(b), x * std::sin(b)};
    }
}

} // namespace

long double TCardioid_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TSquare_Orbit orbit{{0, 0}, cardioid_constant(initialization, x, y, a(), b(), *this)};
    return iterate(orbit, limit, inside_radius(4));
}

long double TCardioid_Vector::compute_continuous_potential(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    return plain_potential(TSquare_Orbit{{0, 0}, cardioid_constant(initialization, x, y, a(), b(), *this)},
                           limit, inside_radius(4));
}

long double TCardioid_Vector::compute_distance_estimator(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    // Escape asks for complex_abs above 4, while s is the magnitude of the signed sum. The
    // derivative bound 256 is 4 to the fourth power.
    return plain_distance(
        TSquare_Orbit{{0, 0}, cardioid_constant(initialization, x, y, a(), b(), *this)}, limit,
        inside_radius(4), [](const TSquare_Orbit& o) { return complex_abs(o.z) > 4; }, 256,
        [](TComplex z) { return std::fabs(sum(z)); });
}

// --- Fibonacci ---

void TFibonacci_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Fibonacci", -2, 2, -1.5L, 1.5L, 0.85L, 0.6L, 2, initialization_mandelbrot});
}

long double TFibonacci_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TFibonacci_Orbit orbit{{x, y}, {x, y}, initial_constant(x, y)};
    return iterate(orbit, limit, inside_radius(4));
}

long double TFibonacci_Vector::compute_continuous_potential(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    return plain_potential(TFibonacci_Orbit{{x, y}, {x, y}, initial_constant(x, y)}, limit, inside_radius(4));
}

long double TFibonacci_Vector::compute_distance_estimator(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    // The loop runs to a modulus of 100000 instead of the 4 of the other two methods. Demanding a
    // signed sum above 100000 keeps s positive for the logarithm and root; an orbit that ends at
    // (-200000, 0) gives 0.
    return plain_distance(
        TFibonacci_Orbit{{x, y}, {x, y}, initial_constant(x, y)}, limit, inside_radius(100000),
        [](const TFibonacci_Orbit& o) { return sum(o.z) > 100000; }, 1e20L,
        [](TComplex z) { return sum(z); });
}

// --- Lambda ---

void TLambda_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Lambda", -2, 2, -1.5L, 1.5L, 0.85L, 0.6L, 2, initialization_julia});
}

long double TLambda_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TLambda_Orbit orbit{{x, y}, initial_constant(x, y)};
    return iterate(orbit, limit, inside_radius(4));
}

long double TLambda_Vector::compute_continuous_potential(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    return plain_potential(TLambda_Orbit{{x, y}, initial_constant(x, y)}, limit, inside_radius(4));
}

long double TLambda_Vector::compute_distance_estimator(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    // The signed sum must pass 100000 here too, so the measure handed to the logarithm and the
    // square root is positive whenever they are reached.
    return plain_distance(
        TLambda_Orbit{{x, y}, initial_constant(x, y)}, limit, inside_radius(100000),
        [](const TLambda_Orbit& o) { return sum(o.z) > 100000; }, 1e20L, [](TComplex z) { return sum(z); });
}

// --- Newton: the bailout looks at d, the value before the step, with radius 4, 16 or 2 ---

void TNewton_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Newton", -5, 5, -4.5L, 4.5L, 0.6L, 1.1L, 2, initialization_mandelbrot});
}

namespace {

// The callers pass the point as both z and d, so the first test looks at the point itself: a start
// at (5, 0) fails radius 4 and has level set 0. Later tests see the d left by the last step.
auto newton_inside(long double radius) {
    return [radius](const TNewton_Orbit& o) { return complex_abs(o.d) < radius; };
}

} // namespace

long double TNewton_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TNewton_Orbit orbit{{x, y}, {x, y}, initial_constant(x, y)};
    return iterate(orbit, limit, newton_inside(4));
}

long double TNewton_Vector::compute_continuous_potential(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    return plain_potential(TNewton_Orbit{{x, y}, {x, y}, initial_constant(x, y)}, limit, newton_inside(16));
}

long double TNewton_Vector::compute_distance_estimator(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TNewton_Orbit orbit{{x, y}, {x, y}, initial_constant(x, y)};
    TOrbit recorded;
    const std::uint8_t n = iterate_recording(orbit, limit, newton_inside(2), recorded);
    // Escape is judged by d, as in the loop, but the size s below comes from z.
    if (!(complex_abs(orbit.d) > 2)) return 0;
    long double xd, yd;
    if (!derivative_in_bounds(recorded, n, 50, xd, yd)) return 0;
    long double s = std::fabs(sum(orbit.z));
    // Nothing above bounds z from below, since d was tested, so the sum may be 0 and is floored to
    // keep the logarithm finite.
    if (s < tiny_size) s = tiny_size;
    long double d = derivative_size(xd, yd);
    // A start at (3, 0) is already outside radius 2, so n = 0 and the derivative is 0. The floor
    // turns the result into ln(3)·sqrt(3) / 1e-9, about 1.9e9, instead of a division by zero.
    if (std::fabs(d) < 1e-9L) d = 1e-9L;
    return std::log(s) * std::sqrt(s) / d;
}

// --- Spider ---

void TSpider_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults({"Spider", -2.5L, 1.5L, -1.5L, 1.5L, 0.6L, 1.1L, 2, initialization_mandelbrot});
}

long double TSpider_Vector::compute_level_set(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    TSpider_Orbit orbit{{x, y}, initial_constant(x, y)};
    return iterate(orbit, limit, inside_radius(4));
}

long double TSpider_Vector::compute_continuous_potential(long double x, long double y) const {
    const std::uint8_t limit = iteration_limit();
    return plain_potential(TSpider_Orbit{{x, y}, initial_constant(x, y)}, limit, inside_radius(4));
}

long double TSpider_Vector::compute_distance_estimator(long double x, long double y) const {
    // While |z| < 4 the sum stays below 4·sqrt(2), about 5.66, so a point still inside at the
    // limit cannot pass this bound and gets 0. Its fourth power, about 1555, limits the
    // derivative.
    constexpr long double bound = 6.28L;
    const std::uint8_t limit = iteration_limit();
    return plain_distance(
        TSpider_Orbit{{x, y}, initial_constant(x, y)}, limit, inside_radius(4),
        [](const TSpider_Orbit& o) { return sum(o.z) > bound; }, bound * bound * bound * bound,
        [](TComplex z) { return sum(z); });
}

// --- Sterling: z ← (z/a)^z / (b·z)² in its level set; the other methods are the Mandelbrot set's ---

void TSterling_Vector::set_defaults() {
    TVector_Complex_Map::set_defaults();
    apply_kind_defaults(
        {"Sterling", -2.5L, 1.5L, -1.5L, 1.5L, 2.7182818L, 6.2831853L, 0, initialization_julia});
}

// The only method whose limit may pass 255: it is held in 16 bits here.
long double TSterling_Vector::compute_level_set(long double x, long double y) const {
    // Reads the parameter directly instead of through iteration_limit(), whose result has 8 bits.
    // A limit of 300 works here but fails in the potential and distance below.
    const std::int16_t limit = round_to<std::int16_t>(parameter_values[parameter_iterations]);
    if (limit <= 0) return 0;
    TComplex z{x, y};
    std::int32_t n = 0;
    // A start with |z| of 4 or more returns 0 before a power or a quotient is formed.
    while (n < limit && complex_abs(z) < 4) {
        try {
            const TComplex u = complex_power(complex_div_real(z, a()), z);
            const TComplex v = real_mul_complex(b(), z);
            z = complex_div(u, complex_mul(v, v));
            // Called inside the try and after each step, so that a fault it raises is reported
            // with its point before it leaves the method.
            raise_faults();
        } catch (const std::exception& error) {
            // Names the starting point and not the z that failed. The rethrow then leaves the
            // failure to the caller, so no count is returned for this point.
            report(format_g(x) + " " + format_g(y) + " " + error_text(error));
            throw;
        }
        ++n;
    }
    return n;
}

// a and b play no part here, so the result equals the Mandelbrot map's for the same point and
// limit.
long double TSterling_Vector::compute_continuous_potential(long double x, long double y) const {
    return mandelbrot_potential(x, y, iteration_limit());
}

long double TSterling_Vector::compute_distance_estimator(long double x, long double y) const {
    return mandelbrot_distance(x, y, iteration_limit());
}
