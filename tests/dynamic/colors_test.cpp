// The palette's walk through the colour cube and its clamped count.
#include "Colors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Rgb {
    int r, g, b;
};

// Compares the components one by one, so a failure names the entry and shows which component is
// off.
void expect_colour(TColor actual, Rgb expected, int index) {
    EXPECT_EQ(color_red(actual), expected.r) << "entry " << index;
    EXPECT_EQ(color_green(actual), expected.g) << "entry " << index;
    EXPECT_EQ(color_blue(actual), expected.b) << "entry " << index;
}

TEST(Color_Palette, CountIsClampedToTwoAndTheLargestPalette) {
    // The limits are 2 and 65280. Values at a limit pass unchanged, those beyond it are moved to
    // it, and negative counts end at 2.
    const struct {
        std::int32_t wanted, count;
    } cases[] = {{1, 2}, {-5, 2}, {2, 2}, {255, 255}, {65280, 65280}, {65281, 65280}, {1000000, 65280}};
    TColor_Implementation palette;
    for (const auto& c : cases) {
        palette.set_color_count(c.wanted);
        EXPECT_EQ(palette.color_count(), c.count) << c.wanted;
    }
}

TEST(Color_Palette, TwoColoursStepRedThenGreen) {
    // The constructor clamps as well, so 1 gives two colours. One step is 255 / 2^(1/3) ≈ 202.4,
    // cut to 202, and a second step would pass 255.
    TColor_Implementation palette(1);
    expect_colour(palette.palette_color(0), {202, 0, 0}, 0);
    expect_colour(palette.palette_color(1), {0, 202, 0}, 1);
    // Indexes wrap at the count.
    EXPECT_EQ(palette.palette_color(2), palette.palette_color(0));
    // 5 modulo 2 is 1.
    EXPECT_EQ(palette.palette_color(5), palette.palette_color(1));
}

TEST(Color_Palette, RedCountsFastestThenGreenThenBlue) {
    TColor_Implementation palette(255);
    // 255 / 255^(1/3) ≈ 40.21: seven levels per component, six steps of red before it starts over.
    const struct {
        int index;
        Rgb colour;
    } entries[] = {{0, {40, 0, 0}},  {5, {241, 0, 0}},  {6, {0, 40, 0}},
                   {7, {40, 40, 0}}, {41, {0, 241, 0}}, {47, {241, 241, 0}},
                   {48, {0, 0, 40}}, {49, {40, 0, 40}}, {254, {120, 40, 201}}};
    for (const auto& e : entries)
        expect_colour(palette.palette_color(e.index), e.colour, e.index);
    // Levels are cut, not rounded: four steps are 160.8 and give 160.
    std::set<int> reds;
    for (int k = 0; k < palette.color_count(); ++k)
        reds.insert(color_red(palette.palette_color(k)));
    EXPECT_EQ(reds, (std::set<int>{0, 40, 80, 120, 160, 201, 241}));
}

TEST(Color_Palette, ChangingTheCountRebuildsThePalette) {
    TColor_Implementation palette(255);
    // Shrinks and then grows again, so colours left over from the earlier size would show up.
    palette.set_color_count(1);
    expect_colour(palette.palette_color(0), {202, 0, 0}, 0);
    palette.set_color_count(255);
    expect_colour(palette.palette_color(0), {40, 0, 0}, 0);
}

TEST(Color_Palette, BasicColoursRepeatEveryEighteen) {
    TColor_Implementation palette;
    expect_colour(palette.basic_color(0), {0, 255, 255}, 0);
    EXPECT_EQ(palette.basic_color(18), palette.basic_color(0));
    expect_colour(palette.basic_color(13), {255, 0, 0}, 13);
    expect_colour(palette.basic_color(17), {0, 0, 0}, 17);
    // 35 is 18 + 17, the last entry of the second round.
    expect_colour(palette.basic_color(35), {0, 0, 0}, 35);
}

TEST(Color_Palette, TheProcessPaletteStartsWith255Colours) {
    // This palette comes from color_palette() and not from an object built here, so 255 is the
    // size it has before anything changes it.
    EXPECT_EQ(color_palette().color_count(), 255);
}

} // namespace
