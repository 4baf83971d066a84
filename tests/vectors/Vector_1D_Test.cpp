/*
 * Covers the one-dimensional series: their numbers, parameters, sizes, text sections and drawing.
 * White, uniform and brown noise draw from the shared random state while elements are read, and
 * reading element 1 restarts it, so the order of reads matters. The fBm series is instead computed
 * by generate() and stored, so changed parameters show only after another run. Its expected values
 * are rebuilt here step by step with the same rounding, which allows exact comparison. Errors
 * appear either as recorded messages or as exceptions, depending on the operation.
 */
#include "Vector_1D.h"

#include "Exceptions.h"
#include "Number_Text.h"
#include "Reference_Random.h"
#include "Test_Vectors.h"
#include "User_Interface.h"
#include "Vector_Info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class Vector_1D_Test : public ::testing::Test {
protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

// Declared early because the index test uses it before the fBm helpers are defined.
std::vector<float> fbm_values(TFBM_Vector& fbm);

// The reference starts at state 0, the same state from which a noise series starts at element 1.
std::vector<long double> reference_gaussians(int count) {
    TReference_Random random;
    std::vector<long double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.gaussian());
    return values;
}

TEST_F(Vector_1D_Test, WhiteAndUniformNoiseAreTheGaussiansFromStateZero) {
    TWhite_Noise_Vector white(50);
    TUniform_Vector uniform(50);
    EXPECT_EQ(read_all(white), reference_gaussians(50));
    EXPECT_EQ(read_all(uniform), reference_gaussians(50));
}

// Reading element 1 resets the generator, so it repeats its value however far the series was read.
TEST_F(Vector_1D_Test, ReadingElementOneRestartsTheSeries) {
    TWhite_Noise_Vector white(10);
    long double first = white.get_value(1);
    EXPECT_EQ(white.get_value(1), first);
    white.get_value(2);
    white.get_value(3);
    EXPECT_EQ(white.get_value(1), first);
}

TEST_F(Vector_1D_Test, NoiseSeriesReadInTurnDisturbEachOther) {
    const auto g = reference_gaussians(4);
    TWhite_Noise_Vector white(10);
    TBrown_Noise_Vector brown(10);
    EXPECT_EQ(white.get_value(1), g[0]);
    EXPECT_EQ(brown.get_value(1), g[0]);
    // The brown series restarted the shared state, so white continues with the second number...
    EXPECT_EQ(white.get_value(2), g[1]);
    EXPECT_EQ(white.get_value(3), g[2]);
    // ...and brown goes on with the number after white's third.
    EXPECT_EQ(brown.get_value(2), g[0] + g[3]);
}

TEST_F(Vector_1D_Test, BrownNoiseIsTheRunningSum) {
    const auto g = reference_gaussians(20);
    TBrown_Noise_Vector brown(20);
    long double sum = 0;
    for (int i = 1; i <= 20; ++i) {
        sum += g[static_cast<size_t>(i - 1)];
        // The elements must be read in order, since each read adds one new gaussian to the sum.
        ASSERT_EQ(brown.get_value(i), sum) << i;
    }
    TWhite_Noise_Vector white(2);
    EXPECT_EQ(brown.get_value(1), white.get_value(1));
}

TEST_F(Vector_1D_Test, TheSeedParameterNeverReachesTheGenerator) {
    for (auto make : std::vector<std::function<std::unique_ptr<T1D_Vector>()>>{
             [] { return std::make_unique<TWhite_Noise_Vector>(30); },
             [] { return std::make_unique<TUniform_Vector>(30); },
             [] { return std::make_unique<TBrown_Noise_Vector>(30); },
             [] { return std::make_unique<TFBM_Vector>(30); },
         }) {
        auto plain = make();
        auto seeded = make();
        seeded->set_parameter("Seed", 42);
        seeded->generate();
        plain->generate();
        EXPECT_EQ(seeded->get_parameter("Seed"), 42);
        // Each read_all begins at element 1 and so restarts the noise; the two reads cannot
        // disturb each other.
        EXPECT_EQ(read_all(*seeded), read_all(*plain)) << plain->get_type_word();
    }
}

TEST_F(Vector_1D_Test, LogisticMapStartsAfterItsInitialValue) {
    TBif_Vector logistic(5);
    // Element 1 is already one step past a: 3.72 * 0.3 * 0.7 = 0.7812. The value a itself is not
    // part of the series.
    const long double e1 = 3.72L * 0.3L * (1 - 0.3L);
    EXPECT_EQ(logistic.get_value(1), e1);
    EXPECT_NEAR(static_cast<double>(e1), 0.7812, 1e-15);
    EXPECT_EQ(logistic.get_value(2), 3.72L * e1 * (1 - e1));

    // With Start 2 and a 0.5 the map stays put, as 2 * 0.5 * 0.5 = 0.5. No generate() is needed:
    // reading element 1 picks up the new parameters.
    logistic.set_parameter("Start", 2);
    logistic.set_parameter("a", 0.5L);
    EXPECT_EQ(logistic.get_value(1), 0.5L);
    EXPECT_EQ(logistic.get_value(2), 0.5L);
}

TEST_F(Vector_1D_Test, FibonacciOverflowsWhileElement46IsRead) {
    T1D_Fibonacci_Vector fibonacci(46);
    std::uint64_t previous = 0, current = 1;
    for (int i = 1; i <= 45; ++i) {
        ASSERT_EQ(fibonacci.get_value(i), static_cast<long double>(current)) << i;
        std::uint64_t next = previous + current;
        previous = current;
        current = next;
    }
    EXPECT_EQ(previous, 1134903170u);
    // Element 46 is 1836311903 and would fit a signed 32-bit integer, but the sum after it,
    // 2971215073, would not. The exception comes during the read of 46, so 45 is the largest
    // usable size.
    EXPECT_THROW(fibonacci.get_value(46), EIntOverflow);

    T1D_Fibonacci_Vector forty_five(45);
    forty_five.update();
    EXPECT_EQ(forty_five.get_max(), 1134903170.0L);
    EXPECT_EQ(forty_five.get_min(), 1);
}

TEST_F(Vector_1D_Test, DefaultsOfEveryKind) {
    struct Expected {
        std::unique_ptr<T1D_Vector> vector;
        std::string type_word;
        TName_Array names;
        std::array<long double, 6> values;
        // Counts the editable parameters after Size, so 0 still leaves the Size field in the
        // editor.
        int visible;
    };
    // A kind renames just the entries it uses, by position; the others keep the base names a to e.
    // Values left out of a list are zero, and the Size entry is 0 here although the vectors have a
    // size.
    Expected cases[] = {
        {std::make_unique<TUniform_Vector>(100),
         "Uniform Noise",
         {"Size", "Seed", "b", "c", "d", "e"},
         {0, 1},
         1},
        {std::make_unique<TWhite_Noise_Vector>(9),
         "White Noise",
         {"Size", "Seed", "b", "c", "d", "e"},
         {0, 1},
         1},
        {std::make_unique<TBrown_Noise_Vector>(9),
         "Brown Noise",
         {"Size", "Seed", "b", "c", "d", "e"},
         {0, 1},
         1},
        {std::make_unique<TFBM_Vector>(9),
         "fBM",
         {"Size", "Seed", "r", "H", "d", "e"},
         {0, 1, 0.2L, 0.8L},
         3},
        {std::make_unique<TBif_Vector>(9),
         "Logistic",
         {"Size", "Start", "a", "c", "d", "e"},
         {0, 3.72L, 0.3L},
         2},
        {std::make_unique<T1D_Fibonacci_Vector>(9), "Fibonacci 1D", {"Size", "a", "b", "c", "d", "e"}, {}, 0},
    };
    for (const auto& c : cases) {
        const T1D_Vector& v = *c.vector;
        EXPECT_EQ(v.get_type_word(), c.type_word);
        EXPECT_EQ(v.get_name(), c.type_word);
        EXPECT_EQ(v.get_parameter_names(), c.names) << c.type_word;
        EXPECT_EQ(v.get_parameter_values(), c.values) << c.type_word;
        EXPECT_EQ(v.get_visible_parameters(), c.visible) << c.type_word;
        EXPECT_EQ(v.get_colour(), clGreen) << c.type_word;
        EXPECT_EQ(v.get_dimension(), dimension_y) << c.type_word;
        EXPECT_FALSE(v.has_dimension(dimension_x));
        EXPECT_TRUE(v.has_dimension(dimension_y));
        EXPECT_FALSE(v.has_dimension(dimension_z));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_1D_Test, ParametersAreFoundByTheirExactName) {
    TBif_Vector logistic(10);
    // Names are case-sensitive. An unknown name changes nothing when set and answers 0 when read,
    // with a message in both cases.
    logistic.set_parameter("start", 1);
    logistic.set_parameter("Foo", 1);
    EXPECT_EQ(logistic.get_parameter("Start"), 3.72L);
    EXPECT_EQ(logistic.get_parameter("bar"), 0);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"T1D_Vector: Parameter not found: start",
                                                     "T1D_Vector: Parameter not found: Foo",
                                                     "T1D_Vector: Parameter not found: bar"}));
    // Entries that the kind leaves unnamed keep the base names.
    logistic.set_parameter("e", 7);
    EXPECT_EQ(logistic.get_parameter("e"), 7);
}

TEST_F(Vector_1D_Test, SizeParameterResizesWithHalvesToEven) {
    TBif_Vector logistic(10);
    // The order matters: 0.4 is refused, so its expected size 3 is the one left by 3.4 before it.
    const std::pair<long double, std::int32_t> cases[] = {{10.5L, 10}, {11.5L, 12}, {3.4L, 3}, {0.4L, 3}};
    // Moves the size away from 10, so that the first case has to change it.
    logistic.set_parameter("Size", 12);
    for (auto [value, expected] : cases) {
        logistic.set_parameter("Size", value);
        EXPECT_EQ(logistic.get_size(), expected) << value;
        // After the refusal the parameter must still report the real size, not the rejected value.
        EXPECT_EQ(logistic.get_parameter("Size"), expected) << value;
    }
    // 0.4 rounds to 0, which is refused.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Size must be bigger than one"});
}

TEST_F(Vector_1D_Test, ResizeRefusesSizesBelowOne) {
    TWhite_Noise_Vector white(10);
    white.resize(0);
    white.resize(-5);
    // A refused resize leaves the old size in place and reports a message instead of throwing.
    EXPECT_EQ(white.get_size(), 10);
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Size must be bigger than one", "Size must be bigger than one"}));
}

TEST_F(Vector_1D_Test, IndexOutsideTheSeriesAnswersZeroWithAMessage) {
    TBif_Vector logistic(3);
    T1D_Fibonacci_Vector fibonacci(3);
    TFBM_Vector fbm(3);
    EXPECT_EQ(logistic.get_value(0), 0);
    EXPECT_EQ(logistic.get_value(4), 0);
    EXPECT_EQ(fibonacci.get_value(4), 0);
    // For fBm index 0 is valid, unlike for the other kinds, so its lower failing index is -1.
    EXPECT_EQ(fbm.get_value(-1), 0);
    EXPECT_EQ(fbm.get_value(4), 0);
    EXPECT_EQ(ui.messages.size(), 5u);
    for (const auto& message : ui.messages)
        EXPECT_EQ(message, "Index out of range");
    ui.messages.clear();
    // Index 0 is the start of the fBm series; the levels add detail to it as to every other point.
    EXPECT_EQ(fbm.get_value(0), fbm_values(fbm)[0]);
    EXPECT_NE(fbm.get_value(0), 0);
    EXPECT_TRUE(ui.messages.empty());
}

// ---- fBm, re-derived by hand for small sizes ----

float single(long double value) {
    return static_cast<float>(value);
}

// The power of the level loop for exponents that are not whole numbers.
long double power(long double base, long double exponent) {
    // std::pow could differ in the last bit, and the results are compared exactly.
    return std::exp(exponent * std::log(base));
}

// Size of the random offset at a level with point spacing t, where spacing is that of the level
// before. For t = 1/3, spacing 1 and hurst 0.8 it is about 0.707 * 0.415 * 0.596 = 0.175. The root
// needs (t / spacing) to the power 2 - 2 * hurst to be at most 1.
long double level_delta(long double t, long double spacing, long double hurst) {
    return std::sqrt(0.5L) * power(t, hurst) * 1 * std::sqrt(1 - power(t / spacing, 2 - 2 * hurst));
}

// Linear interpolation at the fractional position q: q = 2/3 gives a third of x[0] plus two thirds
// of x[1]. x[k + 1] is read even when its weight is 0, so it must exist.
long double interpolated(const std::vector<float>& x, long double q) {
    std::int64_t k = static_cast<std::int64_t>(q);
    // The cast to double drops the fraction's extra bits, which can change the last digits of the
    // result.
    long double h = static_cast<double>(q - k);
    return (1 - h) * x[static_cast<size_t>(k)] + h * x[static_cast<size_t>(k + 1)];
}

// Returns size + 1 numbers, because the series has a start element at index 0.
std::vector<float> fbm_values(TFBM_Vector& fbm) {
    std::vector<float> values;
    for (std::int32_t i = 0; i <= fbm.get_size(); ++i)
        values.push_back(static_cast<float>(fbm.get_value(i)));
    return values;
}

TEST_F(Vector_1D_Test, FbmOfSizeTwoIsOnlyTheFirstGaussian) {
    TFBM_Vector fbm(2);
    // Two points are there from the start, so no level runs and no offset is added.
    EXPECT_EQ(fbm_values(fbm), (std::vector<float>{0, single(reference_gaussians(1)[0]), 0}));
}

TEST_F(Vector_1D_Test, FbmOfSizeFourIsOneLevel) {
    const auto g = reference_gaussians(5);
    // Level one: 2 / 0.2 points, cut to the size; spacing 1/3, previous spacing 1.
    std::vector<float> x = {0, single(g[0]), 0, 0, 0};
    const long double t = 1.0L / 3;
    // All of y is computed before x changes, since the interpolation reads the coarser points from
    // x. The two end points are carried over unchanged.
    std::vector<float> y = {x[0], single(interpolated(x, 1 * t / 1)), single(interpolated(x, 2 * t / 1)),
                            x[1]};
    const long double delta = level_delta(t, 1, 0.8L);
    // Every point gets its own gaussian, end points included. g[0] went into x[1], so a level of
    // four points uses g[1] to g[4].
    for (size_t i = 0; i < 4; ++i)
        x[i] = single(y[i] + delta * g[1 + i]);

    TFBM_Vector fbm(4);
    EXPECT_EQ(fbm_values(fbm), x);
}

// Size 6 with r = 0.5: four points, then six. The second level reads x[4], the element past the
// first level's points, which a run must find as the fresh series has it.
std::vector<float> fbm_six_points(float left_at_4) {
    // One gaussian for the first element, four for the first level and six for the second make 11.
    const auto g = reference_gaussians(11);
    std::vector<float> x = {0, single(g[0]), 0, 0, left_at_4, 0, 0};
    long double t = 1.0L / 3;
    std::vector<float> y = {x[0], single(interpolated(x, 1 * t)), single(interpolated(x, 2 * t)), x[1]};
    long double delta = level_delta(t, 1, 0.8L);
    for (size_t i = 0; i < 4; ++i)
        x[i] = single(y[i] + delta * g[1 + i]);

    t = 1.0L / 5;
    // The earlier level counts here as 1/4, one over its number of points, not the 1/3 between
    // them. For i = 4 the position is 4 * 0.2 / 0.25 = 3.2, so x[4] enters with weight 0.2.
    const long double spacing = 1.0L / 4;
    y = {x[0], 0, 0, 0, 0, x[3]};
    for (int i = 1; i <= 4; ++i)
        y[static_cast<size_t>(i)] = single(interpolated(x, i * t / spacing));
    delta = level_delta(t, spacing, 0.8L);
    for (size_t i = 0; i < 6; ++i)
        x[i] = single(y[i] + delta * g[5 + i]);
    return x;
}

// The constructor's run (r = 0.2) leaves x[4] set; the numbers of r = 0.5 must not depend on it, nor on
// how often they were made: the palette, the editor and a reloaded project all give the same series.
TEST_F(Vector_1D_Test, FbmEveryRunStartsFromAFreshSeries) {
    TFBM_Vector fbm(6);
    // Makes sure the constructor's run left something behind; otherwise the test could not detect
    // leftovers.
    ASSERT_NE(fbm.get_value(4), 0);
    fbm.set_parameter("r", 0.5L);
    fbm.generate();
    EXPECT_EQ(fbm_values(fbm), fbm_six_points(0));
    fbm.generate();
    EXPECT_EQ(fbm_values(fbm), fbm_six_points(0));
    // Confirms that a leftover x[4] would change the numbers, so the equalities above do prove a
    // fresh start.
    EXPECT_NE(fbm_six_points(0), fbm_six_points(static_cast<float>(TFBM_Vector(6).get_value(4))));
}

// Resizing does not regenerate. Growing from 4 to 8 keeps indices 0 to 4 and adds four zeros;
// shrinking to 2 keeps indices 0 to 2.
TEST_F(Vector_1D_Test, FbmResizeKeepsTheSeries) {
    TFBM_Vector fbm(4);
    const auto before = fbm_values(fbm);
    fbm.resize(8);
    auto after = fbm_values(fbm);
    EXPECT_EQ(std::vector<float>(after.begin(), after.begin() + 5), before);
    EXPECT_EQ(std::vector<float>(after.begin() + 5, after.end()), std::vector<float>(4, 0.0f));
    fbm.resize(2);
    EXPECT_EQ(fbm_values(fbm), std::vector<float>(before.begin(), before.begin() + 3));
}

TEST_F(Vector_1D_Test, FbmParametersOutsideTheirDomainFailWithArithmeticErrors) {
    struct Case {
        long double r, hurst;
        std::string error; // empty: works
    };
    // With r = 0 the point count 2 / r divides by zero. With H = 1.5 the exponent 2 - 2H is -1, so
    // at t = 1/9 and spacing 1 the root would be taken of 1 - 9 = -8. H = 1 still works: the
    // exponent is 0 and the root is of 0.
    const Case cases[] = {
        {0, 0.8L, "EZeroDivide"},
        {1.5L, 0.8L, "EZeroDivide"},
        {3, 0.8L, "ERangeError"},
        {-0.5L, 0.8L, "ERangeError"},
        {0.2L, 1.5L, "EInvalidOp"},
        {1, 0.8L, ""},
        {0.2L, 1, ""},
        {0.5L, 0.5L, ""},
    };
    for (const auto& c : cases) {
        TFBM_Vector fbm(10);
        fbm.set_parameter("r", c.r);
        fbm.set_parameter("H", c.hurst);
        // Stays empty when generate() succeeds, which matches the empty error of the working
        // cases.
        std::string raised;
        try {
            fbm.generate();
        } catch (const Exception& error) {
            raised = error.class_name();
        }
        EXPECT_EQ(raised, c.error) << "r " << c.r << " H " << c.hurst;
    }
}

// Dividing the point count by 1 would not enlarge it, so the levels must grow by one point to
// reach the size.
TEST_F(Vector_1D_Test, FbmWithRatioOneAddsOnePointPerLevel) {
    TFBM_Vector fbm(6);
    fbm.set_parameter("r", 1);
    fbm.generate();
    const auto values = fbm_values(fbm);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_NE(values[i], 0.0f) << i;
    // Six points fill indices 0 to 5, so the last index keeps its zero.
    EXPECT_EQ(values[6], 0.0f);
}

// ---- Sections ----

TEST_F(Vector_1D_Test, SectionIsWrittenWithAllFiveParameters) {
    TBif_Vector logistic(1000);
    logistic.set_name("melody");
    logistic.set_parameter("Start", 3.9L);
    logistic.set_parameter("a", -0.15L);
    TText_Writer out;
    logistic.write_section(out);
    // The size stands in the header line, not among the parameters, and c, d and e are written
    // although this kind does not use them. A positive number has a blank where the minus sign
    // would be.
    EXPECT_EQ(out.text(), "Logistic: melody = 1000\r\n"
                          "Color = 32768\r\n"
                          "...\r\n"
                          "Start =  3.90000000000000E+0000\r\n"
                          "a = -1.50000000000000E-0001\r\n"
                          "c =  0.00000000000000E+0000\r\n"
                          "d =  0.00000000000000E+0000\r\n"
                          "e =  0.00000000000000E+0000\r\n"
                          "[End]\r\n"
                          "\r\n");
}

TEST_F(Vector_1D_Test, SectionRoundTrip) {
    TFBM_Vector written(50);
    written.set_colour(255);
    written.set_parameter("r", 0.3L);
    written.set_parameter("H", 0.6L);
    // fBm does not use d, but its value must survive the round trip too.
    written.set_parameter("d", 4);
    TText_Writer out;
    written.write_section(out);

    TText_Reader in = TText_Reader::from_text(out.text());
    in.read_line(); // the header belongs to the project reader
    TFBM_Vector read(50);
    read.read_section(in);
    EXPECT_EQ(read.get_colour(), 255u);
    EXPECT_EQ(read.get_parameter_values(), written.get_parameter_values());
    // Reading regenerates from the loaded parameters, as a fresh vector given them would.
    written.generate();
    EXPECT_EQ(fbm_values(read), fbm_values(written));
    // read_section stops right after [End] and leaves the blank separator line to its caller.
    EXPECT_EQ(in.read_line(), "");
    EXPECT_TRUE(in.eof());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_1D_Test, SectionReadingResizesAndSkipsUnknownKeys) {
    TWhite_Noise_Vector white(1000);
    TText_Reader in = TText_Reader::from_text(
        "Color = 16711680\n...\nSeed = 1\nSize = 500\nWidth = 3\nb = 2.5\n[End]\n\nnext\n");
    // The Size line resizes the vector, and the unknown Width only adds a message: b on the next
    // line is still read.
    white.read_section(in);
    EXPECT_EQ(white.get_size(), 500);
    EXPECT_EQ(white.get_parameter("b"), 2.5L);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"T1D_Vector: Parameter not found: Width"});
    EXPECT_EQ(in.read_line(), "");
    EXPECT_EQ(in.read_line(), "next");
}

TEST_F(Vector_1D_Test, SectionValueThatIsNotANumberEndsTheReading) {
    TBif_Vector logistic(10);
    TText_Reader in = TText_Reader::from_text("...\nStart = fast\n[End]\n");
    // Unlike an unknown key, a bad number raises an exception.
    EXPECT_THROW(logistic.read_section(in), EConvertError);
}

TEST_F(Vector_1D_Test, SectionWithoutCommonLinesKeepsTheDefaultColour) {
    // vector_info() is shared, so the changed format flag is put back for later tests.
    TVector_Info saved = vector_info();
    vector_info().extended_format = false;
    TBif_Vector logistic(10);
    TText_Reader in = TText_Reader::from_text("Start = 3.5\n[End]\n");
    logistic.read_section(in);
    vector_info() = saved;
    EXPECT_EQ(logistic.get_colour(), clGreen);
    EXPECT_EQ(logistic.get_parameter("Start"), 3.5L);
}

// ---- Drawing ----

TEST_F(Vector_1D_Test, DrawJoinsTheElementsInsideTheRectangle) {
    T1D_Fibonacci_Vector fibonacci(3); // 1, 1, 2
    // update() finds the range 1 to 2, by which the y positions are scaled.
    fibonacci.update();
    TRecording_Canvas canvas;
    // The first element goes to the left edge, x = 5. The second is at 5 + round(6.67) = 12 and
    // the third at 15; value 1 lies at y = 30 and value 2 at y = 20.
    fibonacci.draw(canvas, clRed, 5, 20, 15, 30);
    // x: 5 + round(i / 3 * 10); y: 30 - round((v - 1) / 1 * 10).
    EXPECT_EQ(canvas.ops,
              (std::vector<std::string>{"pen 255", "width 1", "move 5 30", "line 12 30", "line 15 20"}));
}

TEST_F(Vector_1D_Test, DrawOfAConstantOrTinyVector) {
    T1D_Fibonacci_Vector constant(2); // 1, 1
    constant.update();
    TRecording_Canvas canvas;
    constant.draw(canvas, clRed, 0, 0, 10, 10);
    // With equal minimum and maximum the scaling would divide by zero, so the line runs at half
    // height, y = 5.
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{"pen 255", "width 1", "move 0 5", "line 10 5"}));

    T1D_Fibonacci_Vector single_element(1);
    single_element.update();
    TRecording_Canvas empty;
    single_element.draw(empty, clRed, 0, 0, 10, 10);
    // One element gives no line, and not even the pen is set.
    EXPECT_TRUE(empty.ops.empty());
}

TEST_F(Vector_1D_Test, IconOfAOneDimensionalVector) {
    TBif_Vector logistic(100);
    logistic.update();
    logistic.make_icon(32);
    const TPixel_Canvas& icon = *logistic.get_icon();
    int green = 0;
    for (TColor pixel : icon.pixels())
        green += pixel == clGreen;
    EXPECT_GT(green, 30);
    EXPECT_EQ(icon.get_pixel(0, 31), clBtnFace);
    // The curve must keep clear of the leftmost column, which stays free as a margin.
    for (int y = 0; y < 32; ++y)
        EXPECT_NE(icon.get_pixel(0, y), clGreen) << y;
}

} // namespace
