// The user-formula vector: its step (every formula sees the previous point), its ranges, its file
// section and how formulas with blanks and bad formulas are handled.
#include "Float_Check.h"
#include "Parser.h"
#include "User_Interface.h"
#include "User_Vector.h"
#include "Vector_Info.h"
#include "Vector_Kinds.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Formulas = std::array<std::string, 3>;

// The arrays are indexed by dimension, x first, and constants hold a to e. An empty formula means
// none was given for that dimension.
struct User_Setup {
    Formulas formulas;
    std::array<long double, 3> initial{};
    std::array<long double, 5> constants{};
    std::int32_t size = 10;
};

// The vector is built with 1000 elements, and set_state then brings it to setup.size, so with the
// default of 10 an index of 11 is already outside.
std::unique_ptr<TUser_Vector> make_user(const User_Setup& setup) {
    auto vector = std::make_unique<TUser_Vector>(1000);
    for (int d = 0; d < 3; ++d)
        vector->assign_formula(d, setup.formulas[d], setup.constants);
    vector->set_state(setup.size, setup.initial, setup.constants);
    return vector;
}

long double value(TVector& vector, int d, std::int32_t i) {
    vector.set_dimension(d);
    return vector.get_value(i);
}

// Messages end up in ui, which outlives scope because it is declared first; tests that expect no
// complaint check that its list is empty.
class User_Vector : public ::testing::Test {
  protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

// An expected entry does double duty: nullopt says that has_dimension must be false, a value also
// gives the first three elements.
struct Formula_Case {
    const char* what;
    User_Setup setup;
    // Elements 1, 2, 3; nullopt where the dimension is absent.
    std::array<std::optional<std::array<long double, 3>>, 3> expected;
};

TEST_F(User_Vector, StepsSeeThePreviousPoint) {
    // Two rows traced: a*Y+b with a = 2, b = 1 and Y = 1 gives 3, 7, 15; T DIV 2 is 0, 1, 1 for T
    // = 1, 2, 3, so its sums are 0, 1, 2. In the swap row, updating X in place would give Y the
    // new X and the point (2, 2).
    const Formula_Case cases[] = {
        {"Y = Y+1 counts up",
         {{"", "Y+1", ""}},
         {std::nullopt, std::array<long double, 3>{1, 2, 3}, std::nullopt}},
        {"Y sees the previous X",
         {{"T", "X", ""}},
         {std::array<long double, 3>{1, 2, 3}, std::array<long double, 3>{0, 1, 2}, std::nullopt}},
        {"constants and initial value",
         {{"", "a*Y+b", ""}, {0, 1, 0}, {2, 1, 0, 0, 0}},
         {std::nullopt, std::array<long double, 3>{3, 7, 15}, std::nullopt}},
        // Without an X formula X is the index, and Z reads the X before the step (0, then 1, 2).
        {"X without a formula is T",
         {{"", "Y", "Z+X"}, {0, 5, 0}},
         {std::nullopt, std::array<long double, 3>{5, 5, 5}, std::array<long double, 3>{0, 1, 3}}},
        {"X and Y swap through the previous point",
         {{"Y", "X", ""}, {1, 2, 0}},
         {std::array<long double, 3>{2, 1, 2}, std::array<long double, 3>{1, 2, 1}, std::nullopt}},
        {"blanks between tokens do not count",
         {{"", " Y  +  T  DIV  2 ", ""}},
         {std::nullopt, std::array<long double, 3>{0, 1, 2}, std::nullopt}},
    };
    for (const Formula_Case& c : cases) {
        auto vector = make_user(c.setup);
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(vector->has_dimension(d), c.expected[d].has_value()) << c.what << " dimension " << d;
            // An absent dimension has no values to compare.
            if (!c.expected[d]) continue;
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ(value(*vector, d, i), (*c.expected[d])[i - 1])
                    << c.what << " dimension " << d << " element " << i;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(User_Vector, CachedAndRestartedReadsAgree) {
    auto vector = make_user({{"", "Y*2+T", ""}, {0, 1, 0}});
    vector->set_dimension(dimension_y);
    const long double second = vector->get_value(2);
    // Reading the held element again must not take another step, which would turn 8 into 19.
    EXPECT_EQ(vector->get_value(2), second);
    const long double fifth = vector->get_value(5);
    // Element 3 lies behind element 5, so this read starts again from the initial point; the fresh
    // vector gets there by forward reads alone.
    const long double third = vector->get_value(3);
    auto fresh = make_user({{"", "Y*2+T", ""}, {0, 1, 0}});
    fresh->set_dimension(dimension_y);
    for (int i = 1; i <= 3; ++i)
        fresh->get_value(i);
    EXPECT_EQ(third, fresh->get_value(3));
    // 3, 8, 19, 42, 89
    EXPECT_EQ(fifth, 89);
}

TEST_F(User_Vector, BoundsCoverTheInitialPointAndAllButTheLastElement) {
    auto vector = make_user({{"", "Y+1", ""}, {0, 0, 0}, {}, 10});
    vector->update();
    EXPECT_EQ(vector->own_min(dimension_y), 0);
    // The initial 0 and elements 1 to 9 count, but element 10, whose value is 10, does not.
    EXPECT_EQ(vector->own_max(dimension_y), 9);

    auto swinging = make_user({{"T", "-Y*2", "Y"}, {0, 1, 0}, {}, 4});
    // Y: 1 (initial), -2, 4, -8, then 16 (element 4, left out). Z: 0 (initial), then Y one step behind.
    swinging->update();
    EXPECT_EQ(swinging->own_min(dimension_y), -8);
    EXPECT_EQ(swinging->own_max(dimension_y), 4);
    // X has no formula value at the start, so its initial 0 is the minimum, and T = 4 is left out
    // at the top.
    EXPECT_EQ(swinging->own_min(dimension_x), 0);
    EXPECT_EQ(swinging->own_max(dimension_x), 3);
    // Z runs 0, 1, -2, 4 and then -8 in the omitted last element.
    EXPECT_EQ(swinging->own_min(dimension_z), -2);
    EXPECT_EQ(swinging->own_max(dimension_z), 4);
}

TEST_F(User_Vector, OutOfRangeIndexIsReported) {
    auto vector = make_user({{"", "Y+1", ""}});
    EXPECT_EQ(vector->get_value(11), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"TUser_Vector.get_value: index out of bounds"});
}

TEST_F(User_Vector, WithoutAFormulaEveryElementIsZero) {
    TUser_Vector vector(1000);
    EXPECT_EQ(vector.get_type_word(), "User defined");
    EXPECT_EQ(vector.get_colour(), clRed);
    EXPECT_FALSE(vector.has_dimension(dimension_x));
    // Y is present even without a formula, so a new vector has a dimension to show.
    EXPECT_TRUE(vector.has_dimension(dimension_y));
    vector.update();
    vector.set_dimension(dimension_y);
    for (int i : {1, 2, 500, 1000})
        EXPECT_EQ(vector.get_value(i), 0) << i;
}

TEST_F(User_Vector, TheHeaderSizeSurvivesConstruction) {
    // The size must differ from the 1000 that set_defaults gives, or a reset during construction
    // would go unnoticed.
    auto vector = create_vector("User defined", 37);
    EXPECT_EQ(vector->get_size(), 37);
}

TEST_F(User_Vector, EvaluationFaultsPropagate) {
    auto vector = make_user({{"", "1/(T-2)", ""}});
    // T = 1 gives 1 / (1 - 2) = -1, and T = 2 divides by zero. The failure therefore comes from
    // the second step, not from parsing the formula.
    EXPECT_EQ(value(*vector, dimension_y, 1), -1);
    EXPECT_THROW(value(*vector, dimension_y, 2), EZeroDivide);
    EXPECT_THROW(vector->update(), EZeroDivide);
    // Y starts at 0, so the very first step takes the logarithm of 0.
    auto logarithm = make_user({{"", "LN(Y)", ""}});
    EXPECT_THROW(logarithm->update(), EMathError);
}

TEST_F(User_Vector, RejectedFormulasRaiseTheParserError) {
    // In turn: an open parenthesis, a missing operand, an unfinished call, a doubled operator, a
    // surplus closing parenthesis and an unknown name.
    const char* bad[] = {"Y+(", "Y+", "SIN(", "2**Y", "Y)", "Q"};
    for (const char* text : bad) {
        TUser_Vector vector(10);
        EXPECT_THROW(vector.assign_formula(dimension_y, text, {}), EMathParserError) << text;
    }
}

std::string section_of(TVector& vector) {
    TText_Writer writer;
    vector.write_section(writer);
    return writer.text();
}

// The title line is skipped because read_section begins after it. The size stands in that line, so
// the copy keeps the 10 it was built with, whatever the original had.
std::unique_ptr<TUser_Vector> read_back(const std::string& text) {
    TText_Reader reader = TText_Reader::from_text(text);
    reader.read_line();
    auto copy = std::make_unique<TUser_Vector>(10);
    copy->read_section(reader);
    return copy;
}

TEST_F(User_Vector, SectionRoundTripKeepsFormulasAsTyped) {
    // The numbers are all exact in binary and short in decimal, so they survive the 15 digits of
    // the file and can be compared for equality below.
    auto vector = make_user({{"T * a", " Y + X / b ", ""}, {1.5L, -2, 0.25L}, {2, 4, 0, 0, -0.125L}, 10});
    vector->set_plot_lines(false);
    vector->set_name("melody");
    const std::string text = section_of(*vector);
    EXPECT_EQ(text, "User defined: melody = 10\r\n"
                    "Color = 255\r\n"
                    "...\r\n"
                    "X0 =  1.50000000000000E+0000\r\n"
                    "Y0 = -2.00000000000000E+0000\r\n"
                    "Z0 =  2.50000000000000E-0001\r\n"
                    "a =  2.00000000000000E+0000\r\n"
                    "b =  4.00000000000000E+0000\r\n"
                    "c =  0.00000000000000E+0000\r\n"
                    "d =  0.00000000000000E+0000\r\n"
                    "e = -1.25000000000000E-0001\r\n"
                    "[End]\r\n"
                    "\r\n"
                    "X  = T * a\r\n"
                    "Y  =  Y + X / b \r\n"
                    "Z  = \r\n"
                    "Plot = Off\r\n"
                    "[End]\r\n"
                    "\r\n");

    auto copy = read_back(text);
    // The reader trims what follows "=", so only the inner blanks of a formula come back.
    EXPECT_EQ(copy->formula(dimension_x), "T * a");
    EXPECT_EQ(copy->formula(dimension_y), "Y + X / b");
    EXPECT_EQ(copy->formula(dimension_z), "");
    EXPECT_EQ(copy->get_initial(), vector->get_initial());
    EXPECT_EQ(copy->get_constants(), vector->get_constants());
    EXPECT_FALSE(copy->get_plot_lines());
    EXPECT_TRUE(copy->has_dimension(dimension_x));
    EXPECT_TRUE(copy->has_dimension(dimension_y));
    EXPECT_FALSE(copy->has_dimension(dimension_z));
    EXPECT_EQ(copy->get_dimension(), dimension_y);
    for (int i = 1; i <= 5; ++i)
        for (int d : {dimension_x, dimension_y})
            EXPECT_EQ(value(*copy, d, i), value(*vector, d, i)) << d << " " << i;

    // Covers the other value of the Plot line, since the first round trip wrote Off.
    vector->set_plot_lines(true);
    EXPECT_TRUE(read_back(section_of(*vector))->get_plot_lines());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(User_Vector, ReadingABadFormulaStopsTheLoad) {
    auto vector = make_user({{"", "Y+1", ""}});
    std::string text = section_of(*vector);
    // The 8 is the length of the text searched for, so the whole formula line is replaced by one
    // with an unclosed parenthesis.
    text.replace(text.find("Y  = Y+1"), 8, "Y  = Y+(1");
    EXPECT_THROW(read_back(text), EMathParserError);
}

TEST_F(User_Vector, DefaultsKeepTheFormulasButOnlyY) {
    // Starts with all three dimensions and a size of 50, so the resets are visible: X and Z lose
    // their dimension while the text of their formulas stays.
    auto vector = make_user({{"T", "Y+1", "Z+1"}, {0, 0, 0}, {}, 50});
    vector->set_defaults();
    EXPECT_EQ(vector->get_size(), 1000);
    EXPECT_EQ(vector->formula(dimension_z), "Z+1");
    EXPECT_FALSE(vector->has_dimension(dimension_x));
    EXPECT_FALSE(vector->has_dimension(dimension_z));
    EXPECT_EQ(value(*vector, dimension_y, 3), 3);
}

} // namespace
