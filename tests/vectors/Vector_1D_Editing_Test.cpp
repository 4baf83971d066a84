/*
 * Exercises the editing cycle of one-dimensional vectors: open the editor to get text fields,
 * apply edited fields, then finish with OK or reset. Storing the fields and changing the size are
 * separate effects, which shows when a later field fails to convert. Preview is a side path that
 * draws from field texts and must leave the vector's parameters, size and range as they were, even
 * when generation fails.
 */
#include "Vector_1D_Editing.h"

#include "Exceptions.h"
#include "Test_Vectors.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

namespace {

class Vector_1D_Editing_Test : public ::testing::Test {
protected:
    // Must be declared before scope, which is constructed with a reference to it and is destroyed
    // first.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_F(Vector_1D_Editing_Test, OpeningShowsSizeAndTheVisibleParameters) {
    TBif_Vector logistic(250);
    auto fields = open_1d_editor(logistic);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].label, "Size");
    EXPECT_EQ(fields[0].text, "250");
    EXPECT_EQ(fields[1].label, "Start");
    EXPECT_EQ(fields[1].text, "3.72");
    EXPECT_EQ(fields[2].label, "a");
    EXPECT_EQ(fields[2].text, "0.3");
    // A new vector holds 0 in this entry; opening the editor fills in the actual size.
    EXPECT_EQ(logistic.get_parameter_values()[0], 250);

    T1D_Fibonacci_Vector fibonacci(32);
    fields = open_1d_editor(fibonacci);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].label, "Size");
}

TEST_F(Vector_1D_Editing_Test, OkStoresTheFieldsAndResizes) {
    TBif_Vector logistic(250);
    open_1d_editor(logistic);
    apply_1d_editor_fields(logistic, {"20.5", "3.5", "0.25"});
    EXPECT_EQ(finish_1d_edit(logistic, edit_ok), edit_ok);
    // 20.5 is rounded with halves to even, giving 20.
    EXPECT_EQ(logistic.get_size(), 20);
    EXPECT_EQ(logistic.get_parameter("Start"), 3.5L);
    EXPECT_EQ(logistic.get_parameter("a"), 0.25L);
    EXPECT_EQ(logistic.get_value(1), 3.5L * 0.25L * 0.75L);
}

TEST_F(Vector_1D_Editing_Test, AFieldThatIsNoNumberFailsAfterTheFieldsBeforeIt) {
    TBif_Vector logistic(250);
    open_1d_editor(logistic);
    EXPECT_THROW(apply_1d_editor_fields(logistic, {"30", "3.5", "x"}), EConvertError);
    // Fields are stored in order, so Start already has its new value when "x" fails. The size is
    // still 250 although "30" was a valid number.
    EXPECT_EQ(logistic.get_parameter("Start"), 3.5L);
    EXPECT_EQ(logistic.get_parameter("a"), 0.3L);
    EXPECT_EQ(logistic.get_size(), 250);
}

// The seed is stored but the noise does not use it, so the elements must match exactly.
TEST_F(Vector_1D_Editing_Test, ChangingTheSeedLeavesNoiseUnchanged) {
    TWhite_Noise_Vector white(40);
    const auto before = read_all(white);
    open_1d_editor(white);
    apply_1d_editor_fields(white, {"40", "99"});
    finish_1d_edit(white, edit_ok);
    EXPECT_EQ(white.get_parameter("Seed"), 99);
    EXPECT_EQ(read_all(white), before);
}

// Apart from the name, the reset brings back the defaults, including the size of 1000.
TEST_F(Vector_1D_Editing_Test, ResetKeepsTheName) {
    TFBM_Vector fbm(20);
    fbm.set_name("melody");
    fbm.set_parameter("r", 0.5L);
    fbm.set_colour(clRed);
    reset_1d_vector(fbm);
    finish_1d_edit(fbm, edit_reset);
    EXPECT_EQ(fbm.get_name(), "melody");
    EXPECT_EQ(fbm.get_size(), 1000);
    EXPECT_EQ(fbm.get_parameter("r"), 0.2L);
    EXPECT_EQ(fbm.get_colour(), clGreen);
    // The series of the reset vector is regenerated at the new size.
    EXPECT_NE(fbm.get_value(999), 0);
}

TEST_F(Vector_1D_Editing_Test, PreviewDrawsTheFieldValuesAndPutsTheParametersBack) {
    TBif_Vector logistic(100);
    TPixel_Canvas canvas(241, 169, clBlack);
    EXPECT_TRUE(preview_1d_vector(logistic, {"100", "3.9", "0.5"}, canvas));
    int green = 0;
    for (TColor pixel : canvas.pixels())
        green += pixel == clGreen;
    EXPECT_GT(green, 100);
    // The canvas began black, so a white corner shows that the preview painted its own background.
    EXPECT_EQ(canvas.get_pixel(240, 0), clWhite);
    EXPECT_EQ(logistic.get_parameter("Start"), 3.72L);
    EXPECT_EQ(logistic.get_parameter("a"), 0.3L);
    EXPECT_FALSE(logistic.is_previewing());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_1D_Editing_Test, PreviewErrorIsShownAndTheVectorRecovers) {
    TFBM_Vector fbm(50);
    const auto before = fbm.get_parameter_values();
    TPixel_Canvas canvas(241, 169);
    // The third field is r; a value of 0 makes the level computation divide by zero.
    EXPECT_FALSE(preview_1d_vector(fbm, {"50", "1", "0", "0.8"}, canvas));
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "This combination does not seem to work because of Floating point division by zero"});
    EXPECT_EQ(fbm.get_parameter_values(), before);
    EXPECT_FALSE(fbm.is_previewing());
    EXPECT_NO_THROW(fbm.update());
}

TEST_F(Vector_1D_Editing_Test, PreviewOfAnotherSizeLeavesSizeAndRangeAsTheyWere) {
    // 50 Fibonacci numbers overflow; 40 draw. Either way the vector is as it was afterwards.
    for (const char* size : {"50", "40"}) {
        SCOPED_TRACE(size);
        T1D_Fibonacci_Vector fibonacci(32);
        fibonacci.update();
        // The range is compared as well because a preview at another size has a different maximum.
        const long double high = fibonacci.own_max(dimension_y);
        TPixel_Canvas canvas(241, 169);
        preview_1d_vector(fibonacci, {size}, canvas);
        EXPECT_EQ(fibonacci.get_size(), 32);
        EXPECT_EQ(fibonacci.own_max(dimension_y), high);
    }
}

TEST_F(Vector_1D_Editing_Test, ResetGivesASizeTheKindCanGenerate) {
    T1D_Fibonacci_Vector fibonacci(20);
    reset_1d_vector(fibonacci);
    // 32 stays below element 46, where the Fibonacci series overflows; the 1000 used for fBm would
    // not.
    EXPECT_EQ(fibonacci.get_size(), 32);
    EXPECT_NO_THROW(fibonacci.update());
}

} // namespace
