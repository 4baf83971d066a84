/*
 * Each class supplies its starting values and a step that moves the current point one iteration
 * on. Steps copy the old coordinates before writing, because the new y generally depends on the
 * old x. Most steps depend only on the point and the constants; Kamtorus also uses the element
 * index and the size, Julia draws random numbers, and Lorenz holds one point computed ahead.
 * Faults in the arithmetic are left to the float check, apart from a few tests made here.
 */
#include "Dynamic_Kinds.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Float_Check.h"
#include "Random.h"

#include <cmath>

namespace {

constexpr long double pi = std::numbers::pi_v<long double>;

// Gives 0 for 0, so in the maps that multiply by it the whole term vanishes at x = 0.
long double sgn(long double v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// clang-format off
//                                                    class name           type word         visible 3D     lines
//                                                    X0         Y0         Z0         a      b      c
const TDynamic_Defaults TChip_Vector::defaults =      {"TChip_Vector",      "Chip",           3, false, false,
                                                       0,         0,         0,         1.4L,  0.3L,  1.1L};
const TDynamic_Defaults TGBM_Vector::defaults =       {"TGBM_Vector",       "Gingerbreadman", 0, false, false,
                                                       -0.1L,     0,         0,         0,     0,     0};
const TDynamic_Defaults THenon_Vector::defaults =     {"THenon_Vector",     "Henon",          2, false, false,
                                                       0,         0,         0,         1.4L,  0.3L,  0};
const TDynamic_Defaults THopalong_Vector::defaults =  {"THopalong_Vector",  "Hopalong",       3, false, false,
                                                       0,         0,         0,         1.4L,  0.3L,  1.1L};
const TDynamic_Defaults TJulia_IIM_Vector::defaults = {"TJulia_IIM_Vector", "Julia IIM",      2, false, false,
                                                       1,         pi / 2,    0,         0,     1,     0};
const TDynamic_Defaults TKamtorus_Vector::defaults =  {"TKamtorus_Vector",  "Kamtorus",       2, false, false,
                                                       0,         0,         0,         1.3L,  0.2L,  0};
// The only entry with 3D and lines switched on and with a start value for Z, in keeping with its
// step, the only one here that moves the third coordinate.
const TDynamic_Defaults TLorenz_Vector::defaults =    {"TLorenz_Vector",    "Lorenz",         3, true,  true,
                                                       3.051522L, 1.592542L, 15.62388L, 5,     15,    1};
const TDynamic_Defaults TMartin_Vector::defaults =    {"TMartin_Vector",    "Martin",         2, false, false,
                                                       0,         0,         0,         3.14L, 0,     0};
const TDynamic_Defaults TPolar_Vector::defaults =     {"TPolar_Vector",     "Polar",          3, false, false,
                                                       0.2L,      0.2L,      0,         0.1L,  0.25L, 0.5L};
const TDynamic_Defaults TPopcorn_Vector::defaults =   {"TPopcorn_Vector",   "Popcorn",        1, false, false,
                                                       1,         3.14L,     0,         0.1L,  0,     0};
// clang-format on

void TChip_Vector::step() {
    const long double x = point[0], y = point[1];
    const long double a = parameter(p_a), b = parameter(p_b), c = parameter(p_c);
    const long double ln_bc = std::log(std::fabs(b * x - c));
    const long double ln_cb = std::log(std::fabs(c * x - b));
    // The logarithm of 0 (b·x = c) must report itself, not the invalid cosine of infinity it leads to.
    check_float_faults();
    // The logarithm is negative for arguments below 1, so a second absolute value keeps the root
    // real: ln 0.3 is about -1.2, giving a root of about 1.1. The cosine and arctangent keep the
    // amount taken from y below pi / 2.
    point[0] = y - sgn(x) * std::cos(std::sqrt(std::fabs(ln_bc))) * std::atan(std::sqrt(std::fabs(ln_cb)));
    point[1] = a - x;
}

void TGBM_Vector::step() {
    const long double x = point[0], y = point[1];
    // From the default start (-0.1, 0) this gives (0.1 + 1, -0.1) = (1.1, -0.1); the old x simply
    // becomes the new y.
    point[0] = std::fabs(x) + (1 - y);
    point[1] = x;
}

void THenon_Vector::step() {
    const long double x = point[0], y = point[1];
    // From (0, 0) with a = 1.4 and b = 0.3 the points run (1, 0), then (1 - 1.4, 0.3) = (-0.4,
    // 0.3).
    point[0] = (y + 1) - parameter(p_a) * x * x;
    point[1] = parameter(p_b) * x;
}

void THopalong_Vector::step() {
    const long double x = point[0], y = point[1];
    // The absolute value keeps the root real when b * x is below c. With the defaults (0, 0) leads
    // to (0, 1.4) and then (1.4, 1.4), as the root only takes effect once x is no longer 0.
    point[0] = y - sgn(x) * std::sqrt(std::fabs(parameter(p_b) * x - parameter(p_c)));
    point[1] = parameter(p_a) - x;
}

void TMartin_Vector::step() {
    const long double x = point[0], y = point[1];
    point[0] = y - std::sin(x);
    point[1] = parameter(p_a) - x;
}

void TPolar_Vector::step() {
    const long double x = point[0], y = point[1];
    // At the default start (0.2, 0.2), t is 0.25 * 0.2 - 0.5 = -0.45 and its square 0.2025, so the
    // next point is (-0.0025, -0.1).
    const long double t = parameter(p_b) * x - parameter(p_c);
    point[0] = y - sgn(x) * (t * t);
    point[1] = parameter(p_a) - x;
}

void TPopcorn_Vector::step() {
    const long double x = point[0], y = point[1], a = parameter(p_a);
    // Both coordinates move from the same old point; using the new x in the second line would give
    // a different map.
    point[0] = x - a * std::sin(y + std::tan(3 * y));
    point[1] = y - a * std::sin(x + std::tan(3 * x));
}

void TKamtorus_Vector::step() {
    const long double a = parameter(p_a), b = parameter(p_b);
    // The points are split into orbits of size * b elements: 1000 and 0.25 give 250. A product
    // that truncates to 0 is refused here because the remainder below would divide by it.
    const std::int32_t per_orbit = trunc_to<std::int32_t>(size * b);
    if (per_orbit == 0) throw EDivByZero(division_by_zero_text);
    // Every orbit starts on the diagonal, a little further out than the one before.
    if (last_index % per_orbit == 0) point[0] = point[1] = (last_index / per_orbit + 1) * b * (1.0L / 3.0L);
    const long double x = point[0], y = point[1];
    const long double bend = x * x - y;
    point[0] = x * std::cos(a) + bend * std::sin(a);
    point[1] = x * std::sin(a) - bend * std::cos(a);
}

void TJulia_IIM_Vector::step() {
    const long double wx = point[0] - parameter(p_a);
    const long double wy = point[1] - parameter(p_b);
    long double theta;
    // The arctangent covers only the right half plane, so pi is added on the left. A zero wx is
    // handled apart because the quotient would divide by it.
    if (wx > 0)
        theta = std::atan(wy / wx);
    else if (wx < 0)
        theta = std::atan(wy / wx) + pi;
    else
        theta = pi / 2;
    // Halving the angle and taking the root of the radius gives a complex square root: for (-4, 0)
    // the angle pi becomes pi / 2 and the radius 4 becomes 2 or -2, so the point is (0, 2) or (0,
    // -2).
    theta = theta / 2;
    long double rho = std::sqrt(wx * wx + wy * wy);
    // Either square root lies on the set; the shared generator picks one.
    rho = random_uniform() < 0.5L ? std::sqrt(rho) : -std::sqrt(rho);
    point[0] = rho * std::cos(theta);
    point[1] = rho * std::sin(theta);
}

void TLorenz_Vector::restart() {
    TVector_Dynamic_System::restart();
    // Must follow the base restart, which prepares point; the first step then hands out this
    // starting point unchanged.
    next = point;
}

void TLorenz_Vector::step() {
    const long double a = parameter(p_a), b = parameter(p_b), c = parameter(p_c), h = time_step;
    // The point computed by the previous call is published first and its successor worked out
    // afterwards, so next runs one step ahead of point.
    point = next;
    const long double x = point[0], y = point[1], z = point[2];
    // One explicit Euler step of length h for x' = a(y - x), y' = bx - y - xz and z' = xy - cz.
    // All three lines use the old x, y and z, so their order does not matter.
    next[0] = x - a * x * h + a * y * h;
    next[1] = (b * x * h + y) - y * h - z * x * h;
    next[2] = z - c * z * h + x * y * h;
}
