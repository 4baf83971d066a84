/*
 * Checks the arithmetic and the state of a zoom drag without a window. zoom_fractions turns two
 * pixel corners into ordered fractions of the picture, or into nothing when the rectangle is too
 * small. TZoom_Selection carries a drag from press through move to release, where the same
 * fractions come out unless Shift cancels it. The status texts are compared character by
 * character.
 */
#include "Exceptions.h"
#include "Zoom_Selection.h"

#include <gtest/gtest.h>

namespace {

struct TFraction_Case {
    TPixel_Rect rect;
    bool zooms;
    // Read only where zooms is true; the refused cases leave it at its defaults.
    TZoom_Fractions expected;
};

TEST(Zoom_Selection, PixelsBecomeOrderedFractionsOfThePicture) {
    const int w = 200, h = 100;
    // In the first row 20/200 and 10/100 both give 0.1, and 120/200 and 60/100 both give 0.6. The
    // minimum is 6 pixels: from 50 to 56 passes, from 10 to 15 does not.
    const TFraction_Case cases[] = {
        {{{20, 10}, {120, 60}}, true, {0.1L, 0.1L, 0.6L, 0.6L}},
        // Dragged from the lower right to the upper left.
        {{{120, 60}, {20, 10}}, true, {0.1L, 0.1L, 0.6L, 0.6L}},
        {{{0, 0}, {200, 100}}, true, {0, 0, 1, 1}},
        // Exactly the minimum in both directions.
        {{{50, 50}, {56, 56}}, true, {0.25L, 0.5L, 0.28L, 0.56L}},
        // Five pixels in one direction is too small, however large the other.
        {{{10, 10}, {15, 90}}, false, {}},
        {{{10, 90}, {190, 85}}, false, {}},
        {{{10, 10}, {10, 10}}, false, {}},
    };
    for (const TFraction_Case& c : cases) {
        const auto fractions = zoom_fractions(c.rect, w, h);
        ASSERT_EQ(fractions.has_value(), c.zooms) << c.rect.start.x << "," << c.rect.start.y;
        if (!fractions) continue;
        EXPECT_DOUBLE_EQ(static_cast<double>(fractions->fx1), static_cast<double>(c.expected.fx1));
        EXPECT_DOUBLE_EQ(static_cast<double>(fractions->fy1), static_cast<double>(c.expected.fy1));
        EXPECT_DOUBLE_EQ(static_cast<double>(fractions->fx2), static_cast<double>(c.expected.fx2));
        EXPECT_DOUBLE_EQ(static_cast<double>(fractions->fy2), static_cast<double>(c.expected.fy2));
    }
}

TEST(Zoom_Selection, CornersBeyondSixteenBitsAreARangeError) {
    // 40000 is above 32767, the largest signed 16-bit value, and must raise an error rather than
    // wrap to a negative corner.
    EXPECT_THROW(zoom_fractions({{0, 0}, {40000, 50}}, 100, 100), ERangeError);
}

TEST(Zoom_Selection, ASelectionStartsOnlyOverAMapThatIsNotBeingDrawn) {
    TZoom_Selection selection;
    // The first press is refused because a drawing is running, the second because there is no map
    // under the pointer.
    EXPECT_FALSE(selection.press({5, 5}, true, true));
    EXPECT_FALSE(selection.press({5, 5}, false, false));
    EXPECT_FALSE(selection.selecting());
    // Without an accepted press, move and release are harmless and give nothing.
    EXPECT_FALSE(selection.move({30, 30}));
    EXPECT_FALSE(selection.release(false, 100, 100));

    ASSERT_TRUE(selection.press({5, 5}, false, true));
    const auto first = selection.move({30, 40});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->end.x, 5); // the rectangle to erase is the one before the move
    const auto second = selection.move({50, 60});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->end.y, 40);
    // The trailing blanks belong to the text.
    EXPECT_EQ(selecting_text(selection.rect()), "Selecting (5, 5) (50, 60)     ");

    const auto fractions = selection.release(false, 100, 100);
    ASSERT_TRUE(fractions);
    // The end comes from the last move, as release is given no position: 50/100 is 0.5.
    EXPECT_DOUBLE_EQ(static_cast<double>(fractions->fx2), 0.5);
    EXPECT_FALSE(selection.selecting());
}

TEST(Zoom_Selection, ShiftAtReleaseCancels) {
    TZoom_Selection selection;
    selection.press({0, 0}, false, true);
    // 80 by 80 pixels is well above the minimum, so the empty result below is due to Shift alone.
    selection.move({80, 80});
    EXPECT_FALSE(selection.release(true, 100, 100));
    EXPECT_FALSE(selection.selecting());
}

TEST(Zoom_Selection, StatusTexts) {
    EXPECT_EQ(new_area_text({-2, -1.25L, 0.5L, 1e-7L}), "New area: (-2, -1.25) (0.5, 1e-07)");
    EXPECT_STREQ(recalculating_text, "Recalculating, please wait...");
}

} // namespace
