// The ten iterated maps against a reference written here straight from their formulas, the cache
// discipline of element access, the ranges and the errors of diverging or degenerate orbits.
#include "Dynamic_Kinds.h"
#include "Exceptions.h"
#include "Float_Check.h"
#include "Number_Text.h"
#include "Random.h"
#include "User_Interface.h"
#include "Vector_Kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using Point = std::array<long double, 3>;
// All the reference arithmetic is done in long double, so this has to be the long double value
// too; a pi rounded to double would shift the Julia start and its angles.
constexpr long double pi = std::numbers::pi_v<long double>;
// 300 steps go past the 200 points of one Kamtorus orbit at size 1000, so the jump to its second
// orbit at element 201 is compared as well.
constexpr int reference_length = 300;

// Zero maps to 0, not to 1. Chip and Hopalong start at x = 0, so their root term drops out of the
// first step.
long double sgn(long double v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// A map of the plane from (x, y) to the next point, with the default constants of the kind.
std::vector<Point> iterate(Point start, int n, const std::function<Point(long double, long double)>& map) {
    // The start itself is not stored: points[0] is the result of the first step, so element i of a
    // vector is compared with index i - 1.
    std::vector<Point> points;
    Point p = start;
    for (int i = 0; i < n; ++i) {
        // Only x and y are fed back; the third coordinate is there to share the Point type with
        // Lorenz.
        p = map(p[0], p[1]);
        points.push_back(p);
    }
    return points;
}

// From (0, 0) the first two points are (0, 1.4) and (1.4, 1.4), because sgn(0) is 0 both times;
// the logarithms first count in the third step.
std::vector<Point> chip(int n) {
    return iterate({0, 0, 0}, n, [](long double x, long double y) -> Point {
        const long double a = 1.4L, b = 0.3L, c = 1.1L;
        return {y - sgn(x) * std::cos(std::sqrt(std::fabs(std::log(std::fabs(b * x - c))))) *
                        std::atan(std::sqrt(std::fabs(std::log(std::fabs(c * x - b))))),
                a - x, 0};
    });
}

// From (-0.1, 0) the first step gives 0.1 + 1 = 1.1 and -0.1, the second 1.1 + 1.1 = 2.2 and 1.1.
std::vector<Point> gingerbreadman(int n) {
    return iterate({-0.1L, 0, 0}, n, [](long double x, long double y) -> Point {
        return {std::fabs(x) + (1 - y), x, 0};
    });
}

std::vector<Point> henon(int n) {
    return iterate({0, 0, 0}, n, [](long double x, long double y) -> Point {
        // The grouping matters. The map is chaotic, so over 300 steps a difference in the last bit
        // from another order of operations would grow far beyond the tolerance of the comparison.
        return {(y + 1) - 1.4L * x * x, 0.3L * x, 0};
    });
}

// The first points are (0, 1.4) and (1.4, 1.4); the third has x = 1.4 - sqrt(|0.42 - 1.1|), about
// 0.575, and y = 0.
std::vector<Point> hopalong(int n) {
    return iterate({0, 0, 0}, n, [](long double x, long double y) -> Point {
        return {y - sgn(x) * std::sqrt(std::fabs(0.3L * x - 1.1L)), 1.4L - x, 0};
    });
}

std::vector<Point> martin(int n) {
    return iterate({0, 0, 0}, n, [](long double x, long double y) -> Point {
        // Both coordinates come from the old x: (0, 0) goes to (0, 3.14) and then to (3.14, 3.14).
        return {y - std::sin(x), 3.14L - x, 0};
    });
}

std::vector<Point> polar(int n) {
    return iterate({0.2L, 0.2L, 0}, n, [](long double x, long double y) -> Point {
        // At the start x = 0.2, so t = 0.05 - 0.5 = -0.45 and the next point is (0.2 - 0.2025, 0.1
        // - 0.2) = (-0.0025, -0.1).
        const long double t = 0.25L * x - 0.5L;
        return {y - sgn(x) * (t * t), 0.1L - x, 0};
    });
}

std::vector<Point> popcorn(int n) {
    return iterate({1, 3.14L, 0}, n, [](long double x, long double y) -> Point {
        // Each coordinate moves by at most 0.1 a step, and the second one uses the old x, not the
        // one just computed.
        return {x - 0.1L * std::sin(y + std::tan(3 * y)), y - 0.1L * std::sin(x + std::tan(3 * x)), 0};
    });
}

// Orbits of 1000 × 0.2 = 200 points, each starting on the diagonal at k × 0.2 / 3.
std::vector<Point> kamtorus(int n) {
    const long double a = 1.3L, b = 0.2L;
    const int per_orbit = 200;
    std::vector<Point> points;
    long double x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        // The start is replaced before the step is taken, so the first stored point of an orbit is
        // already one step off the diagonal. Index 0 starts at 0.2 / 3 and index 200 at 0.4 / 3.
        if (i % per_orbit == 0) x = y = (i / per_orbit + 1) * b * (1.0L / 3.0L);
        // Both new coordinates are computed before x and y are overwritten, since each needs the
        // old pair.
        const long double nx = x * std::cos(a) + (x * x - y) * std::sin(a);
        const long double ny = x * std::sin(a) - (x * x - y) * std::cos(a);
        x = nx;
        y = ny;
        points.push_back({x, y, 0});
    }
    return points;
}

// Element 1 is the starting point; each further element is one Euler step of the one before.
std::vector<Point> lorenz(int n) {
    const long double a = 5, b = 15, c = 1, h = 0.01L;
    // The starting point goes in before the loop, unlike in iterate, so n elements take n - 1
    // steps.
    std::vector<Point> points{{3.051522L, 1.592542L, 15.62388L}};
    while (static_cast<int>(points.size()) < n) {
        const auto [x, y, z] = points.back();
        points.push_back(
            {x - a * x * h + a * y * h, (b * x * h + y) - y * h - z * x * h, z - c * z * h + x * y * h});
    }
    return points;
}

// Inverse iteration of z -> z² + i with its own copy of the program's generator, seeded like it.
std::vector<Point> julia(int n, std::uint32_t seed) {
    // The lambda captures this local by reference, so the draws advance from step to step while
    // the shared generator stays where the test put it.
    std::uint32_t state = seed;
    return iterate({1, pi / 2, 0}, n, [&state](long double x, long double y) -> Point {
        const long double wx = x - 0, wy = y - 1;
        // atan covers just the right half plane, so pi is added for points on the left; a zero wx
        // is handled apart to avoid the division. Halving this angle next gives the angle of one
        // square root.
        long double theta = wx > 0 ? std::atan(wy / wx) : wx < 0 ? std::atan(wy / wx) + pi : pi / 2;
        theta /= 2;
        long double rho = std::sqrt(wx * wx + wy * wy);
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. There is exactly
        // one draw per step, and the step-counting test below depends on the same recurrence.
        state = state * 134775813u + 1u;
        // Dividing by 2^32 puts the draw in the range from 0 up to but excluding 1. The lower half
        // picks the positive root; a negative radius gives the opposite one.
        rho = static_cast<long double>(state) / 4294967296.0L < 0.5L ? std::sqrt(rho) : -std::sqrt(rho);
        return {rho * std::cos(theta), rho * std::sin(theta), 0};
    });
}

// Seeds both the reference and the shared generator, so that both choose the same roots.
constexpr std::uint32_t julia_seed = 12345;

// One row per kind: type_word creates the vector and heads its section, class_name appears in its
// error messages, has_z decides whether two or three dimensions are compared, and reference
// returns the given number of points.
struct Kind_Case {
    const char* type_word;
    const char* class_name;
    bool has_z;
    std::function<std::vector<Point>(int)> reference;
};

// The references have the constants built in, so a changed default parameter in a kind makes its
// row fail. Julia needs a lambda because its reference also takes a seed.
const Kind_Case kind_cases[] = {
    {"Chip", "TChip_Vector", false, chip},
    {"Gingerbreadman", "TGBM_Vector", false, gingerbreadman},
    {"Henon", "THenon_Vector", false, henon},
    {"Hopalong", "THopalong_Vector", false, hopalong},
    {"Julia IIM", "TJulia_IIM_Vector", false, [](int n) { return julia(n, julia_seed); }},
    {"Kamtorus", "TKamtorus_Vector", false, kamtorus},
    {"Lorenz", "TLorenz_Vector", true, lorenz},
    {"Martin", "TMartin_Vector", false, martin},
    {"Polar", "TPolar_Vector", false, polar},
    {"Popcorn", "TPopcorn_Vector", false, popcorn},
};

// Ownership moves only once the cast has succeeded: on failure the first unique_ptr still deletes
// the vector and the caller gets null. Releasing before the check would leak it.
std::unique_ptr<TVector_Dynamic_System> make(const char* type_word, std::int32_t size = 1000) {
    std::unique_ptr<TVector> vector = create_vector(type_word, size);
    auto* dynamic = dynamic_cast<TVector_Dynamic_System*>(vector.get());
    if (!dynamic) return nullptr;
    vector.release();
    return std::unique_ptr<TVector_Dynamic_System>(dynamic);
}

// Leaves the vector set to dimension d, so a later get_value without a set_dimension reads that
// one.
long double value(TVector& vector, int d, std::int32_t i) {
    vector.set_dimension(d);
    return vector.get_value(i);
}

// The tolerance is absolute near zero and relative for large values: 1e-12 for an expected 0,
// about 1.7e-11 for 15.62.
void expect_close(long double actual, long double expected, const std::string& where) {
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected),
                1e-12 * (1 + std::fabs((double)expected)))
        << where;
}

// ui is declared before scope, so it is built first and destroyed last, and the scope that refers
// to it never outlives it.
class Dynamic_Kind : public ::testing::TestWithParam<Kind_Case> {
  protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_P(Dynamic_Kind, ElementsReadInOrderFollowTheMap) {
    const Kind_Case& kind = GetParam();
    auto vector = make(kind.type_word);
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->get_type_word(), kind.type_word);
    EXPECT_EQ(vector->has_dimension(dimension_z), kind.has_z);
    // Matters for Julia alone. It has to come before the first read, which already draws.
    random_set_state(julia_seed);
    const std::vector<Point> expected = kind.reference(reference_length);
    // The dimensions are read inside the element loop, so the vector moves on only after a whole
    // point has been compared.
    for (int i = 1; i <= reference_length; ++i)
        for (int d = 0; d < (kind.has_z ? 3 : 2); ++d)
            expect_close(value(*vector, d, i), expected[i - 1][d],
                         std::string(kind.type_word) + " element " + std::to_string(i) + " dimension " +
                             std::to_string(d));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Dynamic_Kind, ReadingBackwardsRestartsFromTheStart) {
    const Kind_Case& kind = GetParam();
    auto vector = make(kind.type_word);
    random_set_state(julia_seed);
    const std::vector<Point> expected = kind.reference(7);
    random_set_state(julia_seed);
    // Moves the held point on to element 5, so the read of element 3 that follows lies behind it.
    value(*vector, dimension_x, 5);
    // Julia draws a fresh root choice on the restart, so only the deterministic maps repeat exactly.
    if (std::string(kind.type_word) == "Julia IIM") random_set_state(julia_seed);
    expect_close(value(*vector, dimension_x, 3), expected[2][0], "x of element 3 after element 5");
    expect_close(value(*vector, dimension_y, 3), expected[2][1], "y of element 3 after element 5");
    // The other dimension of the same element and the next element continue without a restart.
    expect_close(value(*vector, dimension_x, 4), expected[3][0], "x of element 4");
    expect_close(value(*vector, dimension_y, 4), expected[3][1], "y of element 4");
}

TEST_P(Dynamic_Kind, IndexOutsideTheSeriesIsReportedWithTheClassName) {
    const Kind_Case& kind = GetParam();
    auto vector = make(kind.type_word, 10);
    const std::string message = std::string(kind.class_name) + ".get_value: index out of bounds";
    // Indexes run from 1 to the size, so 0 and 11 are the nearest ones outside a series of 10.
    // Each gives 0 and one message.
    EXPECT_EQ(vector->get_value(0), 0);
    EXPECT_EQ(vector->get_value(11), 0);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{message, message}));
}

TEST_P(Dynamic_Kind, SectionHasEightParameterLinesAndReadsBack) {
    const Kind_Case& kind = GetParam();
    auto vector = make(kind.type_word, 50);
    vector->set_parameter("a", -0.15L);
    vector->set_parameter("e", 3.72L);
    TText_Writer writer;
    vector->write_section(writer);
    TText_Reader reader = TText_Reader::from_text(writer.text());
    EXPECT_EQ(reader.read_line(), std::string(kind.type_word) + ": " + kind.type_word + " = 50");
    std::vector<std::string> lines;
    while (!reader.eof())
        lines.push_back(reader.read_line());
    // After the title come two lines, the eight parameters at indexes 2 to 9, [End] and an empty
    // line, which makes 12.
    ASSERT_EQ(lines.size(), 12u);
    // A negative number puts its sign where a positive one has a blank, hence the two spaces
    // before 3.72 below.
    EXPECT_EQ(lines[5], "a = -1.50000000000000E-0001");
    EXPECT_EQ(lines[9], "e =  3.72000000000000E+0000");
    EXPECT_EQ(lines[10], "[End]");
    EXPECT_EQ(lines[11], "");

    auto copy = make(kind.type_word, 50);
    TText_Reader section = TText_Reader::from_text(writer.text());
    // read_section starts after the title, so that line has to be consumed first.
    section.read_line();
    copy->read_section(section);
    // The file keeps 15 digits (Julia's Y0 of π/2 comes back rounded to them).
    for (const char* name : TVector_Dynamic_System::parameter_names)
        EXPECT_EQ(copy->get_parameter(name), parse_real(format_sci23(vector->get_parameter(name)))) << name;
    EXPECT_TRUE(ui.messages.empty());
}

// A googletest parameter name may not contain a blank, as "Julia IIM" does, so the class name
// without its first letter is used: TChip_Vector becomes Chip_Vector.
INSTANTIATE_TEST_SUITE_P(Kinds, Dynamic_Kind, ::testing::ValuesIn(kind_cases),
                         [](const auto& info) { return std::string(info.param.class_name).substr(1); });

class Dynamic_System : public ::testing::Test {
  protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_F(Dynamic_System, EdgeCasesOfTheFirstElements) {
    auto henon_vector = make("Henon");
    // Exact comparison works here: from (0, 0) the step is 0 + 1 - 0 = 1 with no rounding.
    EXPECT_EQ(value(*henon_vector, dimension_x, 1), 1);
    EXPECT_EQ(value(*henon_vector, dimension_y, 1), 0);
    expect_close(value(*henon_vector, dimension_x, 2), -0.4L, "Henon x2");
    expect_close(value(*henon_vector, dimension_y, 2), 0.3L, "Henon y2");
    auto gbm = make("Gingerbreadman");
    expect_close(value(*gbm, dimension_x, 1), 1.1L, "GBM x1");
    expect_close(value(*gbm, dimension_y, 1), -0.1L, "GBM y1");
    expect_close(value(*gbm, dimension_x, 2), 2.2L, "GBM x2");
    expect_close(value(*gbm, dimension_y, 2), 1.1L, "GBM y2");
}

TEST_F(Dynamic_System, LorenzStartsAtItsStartingPoint) {
    auto vector = make("Lorenz");
    vector->set_parameter("X0", 1);
    vector->set_parameter("Y0", 2);
    vector->set_parameter("Z0", 3);
    EXPECT_EQ(value(*vector, dimension_x, 1), 1);
    EXPECT_EQ(value(*vector, dimension_y, 1), 2);
    EXPECT_EQ(value(*vector, dimension_z, 1), 3);
    // One Euler step with a 5, b 15, c 1 and h 0.01.
    expect_close(value(*vector, dimension_x, 2), 1 - 0.05L + 0.1L, "x2");
    // b·x·h = 0.15, y·h = 0.02 and z·x·h = 0.03, so y goes from 2 to 2.1.
    expect_close(value(*vector, dimension_y, 2), (0.15L + 2) - 0.02L - 0.03L, "y2");
    expect_close(value(*vector, dimension_z, 2), 3 - 0.03L + 0.02L, "z2");
    EXPECT_TRUE(vector->get_plot_lines());
}

TEST_F(Dynamic_System, KamtorusWithLessThanOnePointPerOrbitDividesByZero) {
    auto vector = make("Kamtorus", 4); // 4 × 0.2 < 1
    // A plain try block instead of EXPECT_THROW, because the class name and the text carried by
    // the error are checked as well.
    try {
        value(*vector, dimension_x, 1);
        ADD_FAILURE() << "no error";
    } catch (const EIntError& error) {
        EXPECT_STREQ(error.class_name(), "EDivByZero");
        EXPECT_STREQ(error.what(), "Division by zero");
    }
    EXPECT_THROW(vector->update(), EIntError);
    // 4 × 0.25 = 1, the smallest product that leaves a whole point per orbit.
    vector->set_parameter("b", 0.25L);
    EXPECT_NO_THROW(vector->update());
}

TEST_F(Dynamic_System, KamtorusStartsAFreshOrbitAfterEachOrbitLength) {
    auto vector = make("Kamtorus", 10);
    vector->set_parameter("b", 0.5L); // five points per orbit
    vector->set_parameter("a", 0);    // a = 0 keeps x and maps y to y - x²
    // The second orbit starts at 2 × 0.5 / 3 = 1/3. Element 6 is its first point, one step on: x
    // stays 1/3 and y becomes 1/3 - 1/9 = 2/9.
    const long double start = 2 * 0.5L * (1.0L / 3.0L);
    expect_close(value(*vector, dimension_x, 6), start, "x of the first point of the second orbit");
    expect_close(value(*vector, dimension_y, 6), start - start * start,
                 "y of the first point of the second orbit");
}

TEST_F(Dynamic_System, FloatingFaultsOfAStepBecomeErrors) {
    auto chip_vector = make("Chip");
    // b·x = c at the starting point: the logarithm of 0.
    chip_vector->set_parameter("X0", 1);
    chip_vector->set_parameter("b", 1);
    chip_vector->set_parameter("c", 1);
    EXPECT_THROW(value(*chip_vector, dimension_x, 1), EZeroDivide);

    auto henon_vector = make("Henon");
    // With a = 5 and X0 = 2 the first x is 1 - 5 × 4 = -19. The size of x then roughly squares at
    // each step and overflows long before element 1000.
    henon_vector->set_parameter("a", 5);
    henon_vector->set_parameter("X0", 2);
    EXPECT_THROW(henon_vector->update(), EOverflow);
    // The failed step leaves no half-moved point behind: the next reading starts over and fails again.
    EXPECT_THROW(value(*henon_vector, dimension_x, 1000), EOverflow);
    // Element 1 is the finite -19, so it can still be read after the failures.
    EXPECT_NO_THROW(value(*henon_vector, dimension_x, 1));
}

TEST_F(Dynamic_System, RangesCoverEveryElementAndOpenUpFlatOnes) {
    auto vector = make("Henon", 20);
    vector->update();
    const std::vector<Point> points = henon(20);
    for (int d = 0; d < 2; ++d) {
        // Starts from element 1: the initial point (0, 0) does not count towards the range of
        // these kinds.
        long double low = points[0][d], high = points[0][d];
        for (const Point& p : points) {
            low = std::min(low, p[d]);
            high = std::max(high, p[d]);
        }
        EXPECT_EQ(vector->own_min(d), low);
        EXPECT_EQ(vector->own_max(d), high);
    }
    // update leaves the last dimension the vector has selected, y here and z for Lorenz below.
    EXPECT_EQ(vector->get_dimension(), dimension_y);

    // a = b = 0: every point is (1, 0), flat in both dimensions.
    vector->set_parameter("a", 0);
    vector->set_parameter("b", 0);
    vector->update();
    // A flat range is widened by 0.5 on each side, so 1 becomes 0.5 to 1.5.
    EXPECT_EQ(vector->own_min(dimension_x), 0.5L);
    EXPECT_EQ(vector->own_max(dimension_x), 1.5L);
    EXPECT_EQ(vector->own_min(dimension_y), -0.5L);
    EXPECT_EQ(vector->own_max(dimension_y), 0.5L);

    auto lorenz_vector = make("Lorenz", 5);
    lorenz_vector->update();
    EXPECT_EQ(lorenz_vector->get_dimension(), dimension_z);
    // The first step lowers z by about 0.156 - 0.049, and it keeps falling, so the starting value
    // is the highest of the five.
    EXPECT_EQ(lorenz_vector->own_max(dimension_z), 15.62388L);
}

TEST_F(Dynamic_System, ParametersByName) {
    auto vector = make("Henon");
    EXPECT_EQ(vector->get_parameter("a"), 1.4L);
    EXPECT_EQ(vector->get_parameter("d"), 0);
    EXPECT_EQ(vector->get_parameter("Size"), 1000);
    // Size is rounded to the nearest integer with halves going to the even one: 10.5 gives 10 but
    // 11.5 gives 12.
    const struct {
        long double value;
        std::int32_t size;
    } sizes[] = {{10.5L, 10}, {11.5L, 12}, {7.4L, 7}};
    for (const auto& c : sizes) {
        vector->set_parameter("Size", c.value);
        EXPECT_EQ(vector->get_size(), c.size) << static_cast<double>(c.value);
    }
    // Names are case sensitive. An unknown one is reported, changes nothing when set and reads as
    // 0.
    vector->set_parameter("A", 2);
    EXPECT_EQ(vector->get_parameter("x0"), 0);
    EXPECT_EQ(vector->get_parameter("a"), 1.4L);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Vector_Dynamic_System: Parameter not found: A",
                                                     "Vector_Dynamic_System: Parameter not found: x0"}));
    // A rejected size leaves the old one in place, the 7 from the last row above.
    vector->resize(0);
    EXPECT_EQ(ui.messages.back(), "Size must be bigger than one");
    EXPECT_EQ(vector->get_size(), 7);
}

TEST_F(Dynamic_System, ChangingAParameterInvalidatesTheHeldPoint) {
    auto vector = make("Henon");
    // Makes the vector hold element 2; if it survived the change of a, the next read would return
    // the old -0.4.
    value(*vector, dimension_x, 2);
    vector->set_parameter("a", 1);
    // (1, 0) -> (0 + 1 - 1, 0.3)
    expect_close(value(*vector, dimension_x, 2), 0, "x2 with a = 1");
}

TEST_F(Dynamic_System, JuliaDrawsFromTheSharedGeneratorWithoutReseeding) {
    auto vector = make("Julia IIM");
    random_set_state(7);
    const long double first = value(*vector, dimension_x, 1);
    const std::uint32_t after_one = random_state();
    EXPECT_NE(after_one, 7u);
    // The restart for element 1 draws again, from wherever the generator is.
    std::vector<long double> firsts;
    for (int k = 0; k < 20; ++k) {
        vector->update();
        firsts.push_back(value(*vector, dimension_x, 1));
    }
    // Fewer than 20 equal values means that both signs turned up. The draw chooses only the sign
    // of the first point, so the magnitudes below must agree.
    EXPECT_NE(std::count(firsts.begin(), firsts.end(), firsts[0]), 20);
    EXPECT_EQ(std::fabs(first), std::fabs(firsts[0]));
}

// The shared generator counts the steps: one draw per element read in order, whatever dimensions are
// read of it, and a restart from element 1 for a backward read.
TEST_F(Dynamic_System, ReadingInOrderCostsOneStepPerElement) {
    auto vector = make("Julia IIM");
    // Replays the generator from the seed until it meets the shared state and counts the steps. It
    // suits only a state that was reached from that seed.
    auto draws_since = [](std::uint32_t seed) {
        int n = 0;
        for (std::uint32_t s = seed; s != random_state(); s = s * 134775813u + 1u)
            ++n;
        return n;
    };
    random_set_state(99);
    for (int i = 1; i <= 10; ++i) {
        value(*vector, dimension_x, i);
        value(*vector, dimension_y, i);
        value(*vector, dimension_x, i);
    }
    EXPECT_EQ(draws_since(99), 10);
    // Setting the seed does not move the held point, so element 4 lies behind element 10 and costs
    // four draws from the start.
    random_set_state(99);
    value(*vector, dimension_x, 4);
    EXPECT_EQ(draws_since(99), 4);
}

} // namespace
