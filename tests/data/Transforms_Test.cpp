/*
 * Runs each vector transform from the call a dialog makes down to the elements, name or message
 * that comes out. The fixture's apply helper queues one answer for the input box, calls
 * apply_transform and hands back the vector it added, or null when the transform failed. Results
 * collect in the fixture's container, so a test can count them or fetch them by index, while
 * failures are read from ui.messages. A second group of tests needs no fixture and checks which
 * dimension buttons are enabled and checked for a selected vector.
 */
#include "Transforms.h"

#include "Data_Test_Support.h"
#include "Exceptions.h"
#include "Float_Check.h"
#include "Vector_Container.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Series = std::vector<long double>;

// Fills the middle of the three slots, which is Y, and leaves X and Z empty, so Y is the one
// dimension the source has.
std::unique_ptr<TSeries_Vector> series_y(Series y, const std::string& name = "melody") {
    return std::make_unique<TSeries_Vector>(std::vector<Series>{{}, std::move(y), {}}, name);
}

// The members depend on their order: scope takes ui by name, so ui has to be constructed first and
// destroyed last.
class Transforms : public ::testing::Test {
  protected:
    TInput_Recording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TVector_Container container;

    // Applies through the dialog's path with the answer typed into the prompt.
    TVector* apply(TVector& source, TTransform transform, const std::string& name_field = "",
                   std::optional<std::string> typed = std::nullopt, int dimension = dimension_y) {
        // An empty optional stands for a cancelled box. The answer is queued for transforms that
        // do not ask as well, so it may still be there after the call.
        ui.inputs.push_back(typed);
        TVector* added = apply_transform(container, source, transform, dimension, name_field);
        // An unused answer left in the queue would be taken by the next transform that asks.
        ui.inputs.clear();
        return added;
    }
};

TEST_F(Transforms, TheFunctionsOfTheListGiveTheirResults) {
    struct Case {
        TTransform transform;
        Series source;
        std::optional<std::string> typed;
        std::vector<float> result;
    };
    // Mirror subtracts the element from the typed value, 10 - 1 = 9. Difference takes an element
    // minus its successor, 1 - 4 = -3 and 4 - 9 = -5, so its result is one element shorter than
    // the source.
    const Case cases[] = {
        {TTransform::mirror, {1, 2, 3}, "10", {9, 8, 7}},
        {TTransform::invert, {1, 2, 3}, {}, {3, 2, 1}},
        {TTransform::add_constant, {1, 2, 3}, "2.5", {3.5f, 4.5f, 5.5f}},
        {TTransform::add_cumulative, {1, 2, 3}, {}, {1, 3, 6}},
        {TTransform::multiply_with_constant, {1, -2, 3}, "-0.5", {-0.5f, 1, -1.5f}},
        {TTransform::difference, {1, 4, 9}, {}, {-3, -5}},
        {TTransform::absolute, {-1.5L, 0, 2}, {}, {1.5f, 0, 2}},
        {TTransform::ln, {1, std::exp(2.0L)}, {}, {0, 2}},
        {TTransform::exp, {0, 1}, {}, {1, static_cast<float>(std::exp(1.0L))}},
        {TTransform::sinus, {0, 1}, {}, {0, static_cast<float>(std::sin(1.0L))}},
        {TTransform::cosinus, {0, 1}, {}, {1, static_cast<float>(std::cos(1.0L))}},
    };
    for (const auto& c : cases) {
        auto source = series_y(c.source);
        TVector* result = apply(*source, c.transform, "", c.typed);
        // Stops the test here on null, because the next lines dereference the result.
        ASSERT_NE(result, nullptr) << transform_name(c.transform);
        EXPECT_EQ(result->get_type_word(), "Data");
        // The floats are compared exactly, which is why the expected exp, sin and cos values are
        // computed in long double and narrowed once.
        EXPECT_EQ(elements(*result), c.result) << transform_name(c.transform);
    }
    EXPECT_TRUE(ui.messages.empty());
    // One vector per row of the table; a new row needs this number raised.
    EXPECT_EQ(container.count(), 11);
}

TEST_F(Transforms, OnlyMirrorAndTheConstantsAskAndACancelledBoxAnswersItsDefault) {
    auto source = series_y({1, 2});
    for (TTransform t : {TTransform::mirror, TTransform::add_constant, TTransform::multiply_with_constant,
                         TTransform::invert, TTransform::absolute}) {
        ASSERT_NE(apply(*source, t, "", std::nullopt), nullptr);
    }
    // Three boxes for five transforms: invert and absolute ran without asking. The last string is
    // the default that a cancelled box falls back to.
    EXPECT_EQ(ui.input_calls, (std::vector<TInput_Box_Call>{{"Enter mirror", "Value", "0"},
                                                            {"Enter constant", "Constant", "1"},
                                                            {"Enter constant", "Constant", "1"}}));
    // The container keeps the order of the loop. Mirror at 0 gives 0 - 1 = -1 and 0 - 2 = -2,
    // adding 1 gives 2 and 3, and multiplying by 1 leaves 1 and 2.
    EXPECT_EQ(elements(*container.find_vector_by_index(0)), (std::vector<float>{-1, -2}));
    EXPECT_EQ(elements(*container.find_vector_by_index(1)), (std::vector<float>{2, 3}));
    EXPECT_EQ(elements(*container.find_vector_by_index(2)), (std::vector<float>{1, 2}));
}

TEST_F(Transforms, TheRunningSumIsKeptWiderThanTheStoredFloats) {
    // 2^24 + 1 has no float; a sum of stored floats would stay at 2^24.
    auto source = series_y({16777216, 1, 1});
    TVector* result = apply(*source, TTransform::add_cumulative);
    ASSERT_NE(result, nullptr);
    // The second sum, 16777217, is stored as 16777216, but the running sum keeps the 1, so the
    // next step reaches 16777218, which a float can hold.
    EXPECT_EQ(elements(*result), (std::vector<float>{16777216, 16777216, 16777218}));
}

// The source logs the index of each read, counted from 1. An inner element takes part in two
// differences yet is read once, so its value has to be carried over to the next step.
TEST_F(Transforms, InvertReadsBackwardsAndDifferenceReadsEveryElementOnceForwards) {
    auto source = series_y({5, 6, 7, 8});
    apply(*source, TTransform::invert);
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{4, 3, 2, 1}));
    // The log runs on across calls, so it is emptied before the next transform.
    source->reads.clear();
    apply(*source, TTransform::difference);
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{1, 2, 3, 4}));
    source->reads.clear();
    apply(*source, TTransform::add_cumulative);
    EXPECT_EQ(source->reads, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST_F(Transforms, TheChosenDimensionIsTransformedAndStaysSelected) {
    TSeries_Vector lorenz({{1, 2}, {10, 20}, {100, 200}}, "lorenz");
    TVector* result = apply(lorenz, TTransform::add_constant, "", "0.5", dimension_z);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(elements(*result), (std::vector<float>{100.5f, 200.5f}));
    // The transform selects the dimension it was given on the source and does not put the earlier
    // selection back.
    EXPECT_EQ(lorenz.get_dimension(), dimension_z);
    // Y is preferred whenever it has elements, even though Z is selected at this point. Without Y
    // the choice falls to X, and to Z when X is empty too.
    EXPECT_EQ(transform_default_dimension(lorenz), dimension_y);
    EXPECT_EQ(transform_default_dimension(TSeries_Vector({{1}, {}, {1}})), dimension_x);
    EXPECT_EQ(transform_default_dimension(TSeries_Vector({{}, {}, {1}})), dimension_z);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Transforms, ResultsAreNamedByTheFieldMadeUniqueOrByTheFunction) {
    auto source = series_y({1, 2});
    const std::string field = transform_default_name(TTransform::exp, source->get_name());
    EXPECT_EQ(field, "Exp (melody)");
    EXPECT_EQ(apply(*source, TTransform::exp, field)->get_name(), "Exp (melody)");
    // The name is already taken by the vector added one line earlier, so a number is appended.
    EXPECT_EQ(apply(*source, TTransform::exp, field)->get_name(), "Exp (melody) 1");
    // An empty name field gives the bare function name, without the source's name in brackets.
    EXPECT_EQ(apply(*source, TTransform::absolute, "")->get_name(), "Absolute");
    EXPECT_EQ(transform_default_name(TTransform::multiply_with_constant, "a b"),
              "Multiply with constant (a b)");
}

TEST_F(Transforms, FailedTransformsAreReportedAndAddNothing) {
    struct Case {
        TTransform transform;
        Series source;
        std::optional<std::string> typed;
        std::string message;
    };
    // Results have to fit a float. exp(100) is about 2.7e43, which a long double holds but a
    // float, ending near 3.4e38, does not; exp(20000) is too large even for an 80-bit long double.
    // In the first row the element 1 succeeds before 0 fails, so a half-finished result must be
    // dropped too.
    const Case cases[] = {
        {TTransform::ln,
         {1, 0},
         {},
         std::string("This transformation lead to ") + zero_divide_text +
             " (EZeroDivide). No vector has been added."},
        {TTransform::ln,
         {-1, 2},
         {},
         std::string("This transformation lead to ") + invalid_op_text +
             " (EInvalidOp). No vector has been added."},
        {TTransform::exp,
         {1, 100},
         {},
         std::string("This transformation lead to ") + overflow_text +
             " (EOverflow). No vector has been added."},
        {TTransform::exp,
         {1, 20000},
         {},
         std::string("This transformation lead to ") + overflow_text +
             " (EOverflow). No vector has been added."},
        {TTransform::multiply_with_constant,
         {1, 2},
         "1e300",
         std::string("This transformation lead to ") + overflow_text +
             " (EOverflow). No vector has been added."},
        {TTransform::mirror,
         {1, 2},
         "ten",
         "This transformation lead to 'ten' is not a valid floating point value "
         "(EConvertError). No vector has been added."},
        {TTransform::difference,
         {5},
         {},
         "This transformation lead to Size must be bigger than one "
         "(EApplication_Error). No vector has been added."},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so that the comparison below proves exactly one message per
        // failure.
        ui.messages.clear();
        auto source = series_y(c.source);
        EXPECT_EQ(apply(*source, c.transform, "", c.typed), nullptr) << c.message;
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    }
    // A source that has no elements at all.
    ui.messages.clear();
    TData_Vector empty(-1);
    EXPECT_EQ(apply(empty, TTransform::absolute), nullptr);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"This transformation lead to Size must be bigger than one "
                                       "(EApplication_Error). No vector has been added."});
    // Counted after all the failures together: none of them left a vector behind.
    EXPECT_EQ(container.count(), 0);
}

TEST_F(Transforms, AnAnswerGivenBeforehandStandsForThePrompt) {
    auto source = series_y({1, 2});
    // Called directly because the helper has no parameter for the answer given beforehand.
    TVector* result = apply_transform(container, *source, TTransform::add_constant, dimension_y, "", "2.5");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(elements(*result), (std::vector<float>{3.5f, 4.5f}));
    EXPECT_TRUE(ui.input_calls.empty());
    EXPECT_EQ(find_transform("Add cumulative"), TTransform::add_cumulative);
    // The lookup is case-sensitive, and an unknown name gives an empty optional instead of an
    // error.
    EXPECT_EQ(find_transform("add cumulative"), std::nullopt);
}

} // namespace

namespace {

TEST(Transform_Dimension_Buttons, FollowTheDimensionsOfTheSelectedVectorAndPreferY) {
    struct TCase {
        const char* what;
        std::vector<Series> series;
        std::array<bool, 3> enabled;
        int checked;
    };
    // Covers the order of preference: Y when it is there, otherwise X, and Z when it stands alone.
    const TCase cases[] = {
        {"Y only", {{}, {1, 2}, {}}, {false, true, false}, dimension_y},
        {"X and Y", {{1, 2}, {3, 4}, {}}, {true, true, false}, dimension_y},
        {"X and Z", {{1, 2}, {}, {3, 4}}, {true, false, true}, dimension_x},
        {"Z only", {{}, {}, {3, 4}}, {false, false, true}, dimension_z},
    };
    for (const TCase& c : cases) {
        TSeries_Vector vector(c.series);
        const TDimension_Buttons buttons = transform_dimension_buttons(&vector);
        EXPECT_EQ(buttons.enabled, c.enabled) << c.what;
        EXPECT_EQ(buttons.checked, c.checked) << c.what;
    }
    // With no vector selected all three buttons are disabled and none is checked.
    const TDimension_Buttons none = transform_dimension_buttons(nullptr);
    EXPECT_EQ(none.enabled, (std::array<bool, 3>{}));
    EXPECT_EQ(none.checked, std::nullopt);
}

} // namespace
