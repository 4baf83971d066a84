/*
 * Checks the ten map kinds at single points, over whole grids and in their failures. Most expected
 * values come from reference::evaluate(), fed with the parameters of the map under test, and the
 * rest are worked out by hand. The table in kinds() supplies the maps, and several tests pick from
 * it by position. Where the constant is random, a test sets the generator state, lets the map
 * draw, then sets the same state again and draws the same numbers for the reference. The fault
 * tests run the evaluation where the formulas break down and check the exception class.
 */
#include "Complex_Map_Kinds.h"
#include "Random.h"
#include "Reference_Maps.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Map = TVector_Complex_Map;

template <class Kind>
std::unique_ptr<Map> with(std::initializer_list<std::pair<const char*, long double>> sets) {
    // Starts from the kind's defaults, so a test names only the parameters it changes.
    auto map = std::make_unique<Kind>(1);
    for (const auto& [name, value] : sets)
        map->set_parameter(name, value);
    return map;
}

// Uses the method numbers of reference::evaluate() and calls the function directly, whatever the
// map's own Method parameter says.
long double evaluate(const Map& map, int method, long double x, long double y) {
    if (method == 0) return map.level_set(x, y);
    if (method == 1) return map.continuous_potential(x, y);
    return map.distance_estimator(x, y);
}

struct TExample {
    const char* what;
    std::function<std::unique_ptr<Map>()> make;
    int method;
    long double x, y, expected;
    // 0 asks for the exact value, as the counts and rounded potentials allow.
    long double tolerance = 0;
};

TEST(Complex_Kinds, KnownPoints) {
    // Mandelbrot at (1, 1) runs 1+i, 1+3i, -7+7i, 1-97i, -9407-193i; the fourth has |z|² = 9410,
    // below 100000, and the fifth is beyond it, so the count is 5. Cardioid at (1, 0) runs 1, 2, 5
    // and stops at 3 steps. Spider at (1, 0) goes to 2 and then 6.5, which makes 2 steps.
    const TExample examples[] = {
        {"Mandelbrot (1, 1) level set", [] { return with<TMandelbrot_Vector>({}); }, 0, 1, 1, 5},
        {"Mandelbrot (1, 1) potential", [] { return with<TMandelbrot_Vector>({}); }, 1, 1, 1, 73},
        {"Mandelbrot (1, 1) distance", [] { return with<TMandelbrot_Vector>({}); }, 2, 1, 1, 1.98912L, 5e-6L},
        {"Mandelbrot (0, 0) level set", [] { return with<TMandelbrot_Vector>({}); }, 0, 0, 0, 255},
        {"Mandelbrot (0, 0) potential", [] { return with<TMandelbrot_Vector>({}); }, 1, 0, 0, 0},
        {"Mandelbrot (0, 0) distance", [] { return with<TMandelbrot_Vector>({}); }, 2, 0, 0, 0},
        {"Mandelbrot corner level set", [] { return with<TMandelbrot_Vector>({}); }, 0, -2.5L, -1.5L, 4},
        {"Mandelbrot corner potential", [] { return with<TMandelbrot_Vector>({}); }, 1, -2.5L, -1.5L, 117},
        {"Mandelbrot limit 3",
         [] {
             // The same point escapes only at step 5, so a limit of 3 is itself the count.
             return with<TMandelbrot_Vector>({{"Iterations", 3}});
         },
         0, 1, 1, 3},
        {"Mandelbrot limit 0",
         [] {
             return with<TMandelbrot_Vector>({{"Iterations", 0}});
         },
         0, 1, 1, 0},
        {"Julia (0, 0) cycle", [] { return with<TJulia_Vector>({}); }, 0, 0, 0, 255},
        {"Julia (1, 1)", [] { return with<TJulia_Vector>({}); }, 0, 1, 1, 4},
        {"Julia (2, 2)", [] { return with<TJulia_Vector>({}); }, 0, 2, 2, 3},
        {"Sterling potential is Mandelbrot's", [] { return with<TSterling_Vector>({}); }, 1, 1, 1, 73},
        {"Sterling distance is Mandelbrot's", [] { return with<TSterling_Vector>({}); }, 2, 1, 1, 1.98912L,
         5e-6L},
        {"Cardioid (1, 0)", [] { return with<TCardioid_Vector>({}); }, 0, 1, 0, 3},
        {"Spider (1, 0)", [] { return with<TSpider_Vector>({}); }, 0, 1, 0, 2},
        {"Newton (0, 0)", [] { return with<TNewton_Vector>({}); }, 0, 0, 0, 3},
        {"Fibonacci (0, 0)", [] { return with<TFibonacci_Vector>({}); }, 0, 0, 0, 255},
        // A point outside the bailout takes no step; Barnsley's potential needs one.
        {"Barnsley 1 outside", [] { return with<TBarnsley1_Vector>({}); }, 1, 3, 0, 0},
        {"Fibonacci outside", [] { return with<TFibonacci_Vector>({}); }, 1, 3, 3,
         std::nearbyint(255 * 0.5L * std::log(6.0L))},
    };
    for (const auto& e : examples) {
        const auto map = e.make();
        EXPECT_NEAR(evaluate(*map, e.method, e.x, e.y), e.expected, e.tolerance) << e.what;
    }
}

TEST(Complex_Kinds, BarnsleyTwoPotentialStopsAtThirtyOneSteps) {
    // Points that stay inside the radius 1.9 for 31 steps or more have potential 0 whatever the limit;
    // points that leave earlier follow the form with the limit 31.
    const reference::TKind barnsley = reference::kind("Barnsley 2");
    // By position: a, b, initialization 1 for the constant (a, b), and the limit, which the fixed
    // 31 overrides for the potential.
    const reference::TSettings settings{0.6L, 1.1L, 1, 255};
    for (long double limit : {255.0L, 40.0L, 10.0L}) {
        auto map = with<TBarnsley2_Vector>({{"Iterations", limit}});
        // Counts the steps with the full limit. The first map could not tell slow points from fast
        // ones when its own limit is 10.
        auto level = with<TBarnsley2_Vector>({{"Iterations", 255}});
        int slow = 0, fast = 0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 30; ++j) {
                const long double x = -2 + i * 0.1L, y = -1.5L + j * 0.1L;
                const long double steps = level->level_set(x, y);
                const long double potential = map->continuous_potential(x, y);
                if (steps >= 31) {
                    ++slow;
                    ASSERT_EQ(potential, 0) << x << "," << y;
                } else if (steps > 0) {
                    // Points with 0 steps are left out of both groups, since their potential is 0
                    // for another reason: it needs at least one step.
                    ++fast;
                    const auto expected = reference::evaluate(barnsley, 1, x, y, settings);
                    ASSERT_TRUE(expected);
                    ASSERT_EQ(potential, *expected) << x << "," << y;
                }
            }
        // Both groups must occur, or one of the assertions above would have checked nothing.
        EXPECT_GT(slow, 0);
        EXPECT_GT(fast, 0);
    }
}

TEST(Complex_Kinds, NewtonPotentialKeepsIteratingPastTheLevelSetRadius) {
    // With c = (0, 0) the orbit is z ← e^z; from x = 2.3, d reaches about 10 in the first step.
    auto map = with<TNewton_Vector>({});
    // After the first step d = sin 2.3 + e^2.3 - 2.3, about 8.4: past the level set's radius 4 but
    // inside the potential's 16.
    EXPECT_EQ(map->level_set(2.3L, 0), 1);
    reference::TSettings settings;
    const auto expected = reference::evaluate(reference::kind("Newton"), 1, 2.3L, 0, settings);
    ASSERT_TRUE(expected);
    EXPECT_EQ(map->continuous_potential(2.3L, 0), *expected);
    // Stopping where the level set stops (after z = e^2.3) would give another value.
    EXPECT_NE(*expected, std::nearbyint(255 * 0.5L * 2.3L / 2));
}

// --- the library against the reference, over whole grids ---

struct TKind_Case {
    const char* type_word;
    std::function<std::unique_ptr<Map>()> make;
};

// The order is part of the contract: the parameterized suites and the random test address kinds by
// index. Indexes 2 to 8 are the kinds whose constant depends on the initialization; 0, 1 and 9
// ignore it. The table is built on the first call and then shared.
const std::vector<TKind_Case>& kinds() {
    static const std::vector<TKind_Case> table = {
        {"Mandelbrot", [] { return std::make_unique<TMandelbrot_Vector>(1); }},
        {"Julia", [] { return std::make_unique<TJulia_Vector>(1); }},
        {"Barnsley 1", [] { return std::make_unique<TBarnsley1_Vector>(1); }},
        {"Barnsley 2", [] { return std::make_unique<TBarnsley2_Vector>(1); }},
        {"Cardioid", [] { return std::make_unique<TCardioid_Vector>(1); }},
        {"Fibonacci", [] { return std::make_unique<TFibonacci_Vector>(1); }},
        {"Lambda", [] { return std::make_unique<TLambda_Vector>(1); }},
        {"Newton", [] { return std::make_unique<TNewton_Vector>(1); }},
        {"Spider", [] { return std::make_unique<TSpider_Vector>(1); }},
        {"Sterling", [] { return std::make_unique<TSterling_Vector>(1); }},
    };
    return table;
}

// Counts must agree exactly; potentials and distances to the last digits of an 80-bit number.
void expect_same(long double actual, long double expected, const std::string& where) {
    // Relative above 1 and absolute below it, so results near 0 are not held to an impossible
    // tolerance. For a count of 255 it is 2.55e-10, so a count off by one still fails.
    const long double tolerance = std::max(1e-12L, std::fabs(expected) * 1e-12L);
    EXPECT_NEAR(actual, expected, tolerance) << where;
}

std::optional<long double> reference_value(const std::string& type_word, int method, long double x,
                                           long double y, const Map& map) {
    // Takes a, b, initialization and limit from the map, so the two sides cannot drift apart. The
    // two uniform numbers stay 0, so this helper does not suit the random initialization.
    reference::TSettings settings{map.get_parameter(parameter_a), map.get_parameter(parameter_b),
                                  map.get_initialization(),
                                  static_cast<int>(std::nearbyint(map.get_parameter(parameter_iterations)))};
    // reference::kind() gives Sterling Mandelbrot's functions, which hold only for its potential
    // and distance.
    if (type_word == "Sterling" && method == 0)
        return reference::sterling_level_set(x, y, settings.a, settings.b, settings.limit);
    return reference::evaluate(reference::kind(type_word), method, x, y, settings);
}

// The parameters are the index into kinds(), the method and the initialization, where -1 keeps the
// kind's default.
class Complex_Kinds_Grid : public ::testing::TestWithParam<std::tuple<size_t, int, int>> {};

TEST_P(Complex_Kinds_Grid, MatchesTheReferenceAtEveryGridPoint) {
    const auto [kind_index, method, initialization] = GetParam();
    const TKind_Case& kind = kinds()[kind_index];
    auto map = kind.make();
    TParameter_Block block = map->get_parameters();
    // 23 × 17 elements have 24 × 18 = 432 grid points, as both ends of each axis are included.
    block[parameter_x_size] = 23;
    block[parameter_y_size] = 17;
    block[parameter_method] = method;
    if (initialization >= 0) block[parameter_initialization] = initialization;
    map->apply_parameters(block);
    int compared = 0, distinct_values = 0;
    long double previous = -1;
    for (int i = 0; i <= 23; ++i)
        for (int j = 0; j <= 17; ++j) {
            // The steps come from the map and are valid only after apply_parameters(), since they
            // depend on the new sizes.
            const long double x = block[parameter_x_min] + i * map->get_x_step();
            const long double y = block[parameter_y_min] + j * map->get_y_step();
            const auto expected = reference_value(kind.type_word, method, x, y, *map);
            // Points where the reference is not finite are skipped here; the map may throw there,
            // and the fault tests cover such cases.
            if (!expected) continue;
            long double actual;
            try {
                actual = map->get_xy(i, j);
            } catch (const std::exception& error) {
                // Records the failure and goes on, so one bad point does not hide the others.
                ADD_FAILURE() << kind.type_word << " fails at " << i << "," << j << ": " << error.what();
                continue;
            }
            expect_same(actual, *expected,
                        std::string(kind.type_word) + " at " + std::to_string(i) + "," + std::to_string(j));
            ++compared;
            // Counts changes between neighbouring compared points, which is enough to show that
            // the grid is not flat.
            distinct_values += actual != previous;
            previous = actual;
        }
    // Guards against a grid where nearly all points were skipped and the test would pass without
    // comparing much.
    EXPECT_GT(compared, 300);
    EXPECT_GT(distinct_values, 5) << "a grid of one value would not show much";
}

std::string grid_case_name(const ::testing::TestParamInfo<std::tuple<size_t, int, int>>& info) {
    std::string name = kinds()[std::get<0>(info.param)].type_word;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    const char* methods[] = {"_level_set", "_potential", "_distance"};
    name += methods[std::get<1>(info.param)];
    const int init = std::get<2>(info.param);
    if (init >= 0) name += init == 0 ? "_mandelbrot_init" : "_julia_init";
    return name;
}

// Ten kinds by three methods, each with its default initialization, which makes 30 grids.
INSTANTIATE_TEST_SUITE_P(DefaultInitialization, Complex_Kinds_Grid,
                         ::testing::Combine(::testing::Range<size_t>(0, 10), ::testing::Values(0, 1, 2),
                                            ::testing::Values(-1)),
                         grid_case_name);
// The seven kinds on complex values with the other of their two fixed initializations.
INSTANTIATE_TEST_SUITE_P(OtherInitialization, Complex_Kinds_Grid,
                         ::testing::Values(std::make_tuple(size_t{2}, 0, 0), std::make_tuple(size_t{3}, 0, 0),
                                           std::make_tuple(size_t{4}, 0, 1), std::make_tuple(size_t{4}, 2, 1),
                                           std::make_tuple(size_t{5}, 0, 1), std::make_tuple(size_t{6}, 0, 0),
                                           std::make_tuple(size_t{7}, 0, 1), std::make_tuple(size_t{7}, 1, 1),
                                           std::make_tuple(size_t{8}, 0, 1),
                                           std::make_tuple(size_t{8}, 2, 1)),
                         grid_case_name);

TEST(Complex_Kinds, BarnsleyBranchesTakeZeroToTheRight) {
    // z.re = 0 (Barnsley 1) and z = 0 (Barnsley 2's test is 0 there) take the branch z - 1.
    struct {
        const char* type_word;
        long double x, y;
    } const cases[] = {{"Barnsley 1", 0, 0.5L}, {"Barnsley 1", 0, -0.3L}, {"Barnsley 2", 0, 0}};
    for (const auto& c : cases) {
        auto map = std::find_if(kinds().begin(), kinds().end(), [&](const TKind_Case& k) {
                       // The std::string makes this compare the text; two const char pointers
                       // would be compared by address.
                       return std::string(k.type_word) == c.type_word;
                   })->make();
        for (int method = 0; method <= 2; ++method) {
            const auto expected = reference_value(c.type_word, method, c.x, c.y, *map);
            ASSERT_TRUE(expected);
            EXPECT_EQ(evaluate(*map, method, c.x, c.y), *expected)
                << c.type_word << " " << c.y << " " << method;
        }
        // The other branch would give another orbit.
        reference::TKind mirrored = reference::kind(c.type_word);
        // Replaces both branches by z + 1, so the orbits part at the first step.
        mirrored.step = [](reference::TState& s) { s.z = (s.z + 1.0L) * s.c; };
        const reference::TSettings settings{0.6L, 1.1L, 1, 255};
        // One differing method is enough, because a rounded or capped result may agree by chance.
        bool differs = false;
        for (int method = 0; method <= 2; ++method)
            differs |=
                reference::evaluate(mirrored, method, c.x, c.y, settings) != evaluate(*map, method, c.x, c.y);
        EXPECT_TRUE(differs) << c.type_word << " " << c.y;
    }
}

TEST(Complex_Kinds, RandomInitializationDrawsTwoNumbersPerPoint) {
    // The kinds whose constant uses the initialization, Barnsley 1 to Spider.
    for (size_t k = 2; k <= 8; ++k) {
        const TKind_Case& kind = kinds()[k];
        SCOPED_TRACE(kind.type_word);
        auto map = kind.make();
        map->set_parameter("Initialization", 2);
        map->set_parameter("a", -0.4L);
        map->set_parameter("b", 0.7L);
        for (const auto& [x, y] : {std::pair{0.3L, -0.2L}, std::pair{-1.1L, 0.9L}}) {
            // The state is set again for each point, so the numbers drawn do not depend on earlier
            // points.
            random_set_state(12345);
            const long double actual = map->level_set(x, y);
            const std::uint32_t after = random_state();
            random_set_state(12345);
            reference::TSettings settings{-0.4L, 0.7L, 2, 255};
            // Two separate statements fix the order of the draws: the first number makes the real
            // part, the second the imaginary part.
            settings.u1 = random_uniform();
            settings.u2 = random_uniform();
            // Equal states show that the map drew two numbers for the whole evaluation, and not
            // two per step.
            EXPECT_EQ(after, random_state());
            const auto expected = reference::evaluate(reference::kind(kind.type_word), 0, x, y, settings);
            ASSERT_TRUE(expected);
            EXPECT_EQ(actual, *expected) << x << "," << y;
        }
    }
}

TEST(Complex_Kinds, RandomReadingsOfOneElementDiffer) {
    auto map = std::make_unique<TLambda_Vector>(1);
    map->set_parameter("Initialization", 2);
    map->set_parameter("Method", 1);
    // A fixed state keeps the outcome the same from run to run.
    random_set_state(7);
    std::vector<long double> readings;
    for (int n = 0; n < 6; ++n)
        readings.push_back(map->get_value(1300));
    // std::unique removes only neighbouring duplicates, so the readings are sorted first. More
    // than one value left means that each reading evaluates the element anew with a fresh constant
    // and does not return a stored result.
    std::sort(readings.begin(), readings.end());
    EXPECT_GT(std::unique(readings.begin(), readings.end()) - readings.begin(), 1);
}

TEST(Complex_Kinds, KindsThatIgnoreTheInitialization) {
    for (const char* type_word : {"Mandelbrot", "Julia", "Sterling"}) {
        auto base = std::find_if(kinds().begin(), kinds().end(),
                                 [&](const TKind_Case& c) { return std::string(c.type_word) == type_word; });
        auto plain = base->make();
        auto random = base->make();
        random->set_parameter("Initialization", 2);
        random_set_state(99);
        for (int k = 1; k <= 2500; k += 97)
            ASSERT_EQ(random->get_value(k), plain->get_value(k)) << type_word;
        // Unchanged state means that these kinds draw no numbers at all, so they leave the random
        // sequence of other code alone.
        EXPECT_EQ(random_state(), 99u) << type_word;
    }
}

// --- faults ---

struct TFault_Case {
    const char* what;
    std::function<std::unique_ptr<Map>()> make;
    int method;
    long double x, y;
    const char* error_class;
};

TEST(Complex_Kinds, FaultsEndTheEvaluationWithTheirClass) {
    // In the first group the start already lies outside, so no step is taken and the measure is 5
    // - 5 = 0; Newton uses (20, -20) because its potential radius on d is 16.
    const TFault_Case cases[] = {
        // |x + y| = 0 outside the bailout: the potential takes the logarithm of 0.
        {"Fibonacci log 0", [] { return with<TFibonacci_Vector>({}); }, 1, 5, -5, "EZeroDivide"},
        {"Lambda log 0", [] { return with<TLambda_Vector>({}); }, 1, 5, -5, "EZeroDivide"},
        {"Spider log 0", [] { return with<TSpider_Vector>({}); }, 1, 5, -5, "EZeroDivide"},
        {"Newton log 0", [] { return with<TNewton_Vector>({}); }, 1, 20, -20, "EZeroDivide"},
        // The second step takes e to the power of about 10^4000.
        {"Newton overflow",
         [] {
             // With c = 1e4000 and the start 0, the first step gives d = 1, still inside the
             // radius 4, and z of about 1e4000. So a second step follows, and its exponential
             // overflows.
             return with<TNewton_Vector>({{"Initialization", 1}, {"a", 1e4000L}, {"b", 0}});
         },
         0, 0, 0, "EOverflow"},
        {"Sterling pole", [] { return with<TSterling_Vector>({}); }, 0, 0, 0, "EZeroDivide"},
        {"Sterling a = 0",
         [] {
             // The first operation, z / a, already divides by zero.
             return with<TSterling_Vector>({{"a", 0}});
         },
         0, 1, 1, "EZeroDivide"},
        {"limit above a byte",
         [] {
             // The distance takes limits up to 255, so 256 is the first value refused.
             return with<TCardioid_Vector>({{"Iterations", 256}});
         },
         2, 1, 1, "ERangeError"},
        {"Sterling potential limit",
         [] {
             // Sterling's level set accepts this limit, but its potential does not.
             return with<TSterling_Vector>({{"Iterations", 300}});
         },
         1, 1, 1, "ERangeError"},
    };
    // Sterling shows a message before it throws; the recorder takes it instead of a real dialog.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    for (const auto& c : cases) {
        const auto map = c.make();
        try {
            evaluate(*map, c.method, c.x, c.y);
            // Reached only when the evaluation returns normally.
            ADD_FAILURE() << c.what << " did not fail";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.class_name(), c.error_class) << c.what;
        }
        // The next evaluation starts clean.
        EXPECT_NO_THROW(with<TMandelbrot_Vector>({})->distance_estimator(1, 1)) << c.what;
    }
}

TEST(Complex_Kinds, SterlingShowsTheFailingPointFirst) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto map = with<TSterling_Vector>({});
    EXPECT_THROW(map->level_set(0, 0), EZeroDivide);
    // The message gives x, y and the reason. The exception still reaches the caller, so the
    // message comes in addition to it.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"0 0 Floating point division by zero"});
    // Emptied so that the second comparison sees only its own message.
    ui.messages.clear();
    auto no_a = with<TSterling_Vector>({{"a", 0}});
    EXPECT_THROW(no_a->level_set(0.5L, -1.25L), EZeroDivide);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"0.5 -1.25 Floating point division by zero"});
}

TEST(Complex_Kinds, SterlingLevelSetTakesSixteenBitLimits) {
    auto map = with<TSterling_Vector>({{"Iterations", 1000}});
    // Only a and b are used from here; the limit is passed to the reference separately.
    reference::TSettings settings{2.7182818L, 6.2831853L, 1, 1000};
    for (long double x = -2.4L; x < 1.5L; x += 0.37L)
        for (long double y = -1.4L; y < 1.5L; y += 0.41L) {
            const auto expected = reference::sterling_level_set(x, y, settings.a, settings.b, 1000);
            ASSERT_TRUE(expected);
            EXPECT_EQ(map->level_set(x, y), *expected) << x << "," << y;
        }
    // The same map refuses its potential, because only the level set takes limits above 255.
    EXPECT_THROW(map->continuous_potential(1, 1), ERangeError);
    // 0 and negative limits are valid and mean no steps, down to the smallest 16-bit value.
    for (long double limit : {0.0L, -5.0L, -32768.0L}) {
        map->set_parameter("Iterations", limit);
        EXPECT_EQ(map->level_set(0, 0), 0) << limit; // returns before the pole is met
    }
    // One more than 32767, the largest signed 16-bit number.
    map->set_parameter("Iterations", 32768);
    EXPECT_THROW(map->level_set(1, 1), ERangeError);
}

} // namespace
