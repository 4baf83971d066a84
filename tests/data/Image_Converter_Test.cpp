/*
 * Tests how a picture becomes vectors: with at most one colour beside white it gives a single
 * curve holding a height for each column, and with more it gives red, green and blue vectors with
 * one element per pixel. The pictures are built in memory from a white ground, and a log gathers
 * the progress calls so that their phases can be checked in order.
 */
#include "Image_Converter.h"

#include "Data_Test_Support.h"

#include <gtest/gtest.h>

namespace {

struct Progress_Log {
    std::vector<std::pair<std::string, int>> calls;
    TImage_Progress callback() {
        // The callback keeps a pointer to this log, so the log must stay in place while a
        // conversion runs.
        return [this](const std::string& phase, int percent) { calls.emplace_back(phase, percent); };
    }
    // Merges neighbouring calls of the same phase, so the tests do not depend on how often a
    // percentage is reported.
    std::vector<std::string> phases() const {
        std::vector<std::string> seen;
        for (const auto& [phase, percent] : calls)
            if (seen.empty() || seen.back() != phase) seen.push_back(phase);
        return seen;
    }
};

TEST(Image_Converter, AWhitePictureWithOneLineGivesTheTopmostPixelOfEveryColumn) {
    TPixel_Buffer picture(6, 5);
    // Heights count up from the bottom row, so the pixel in row i of five gives 4 - i.
    for (int i = 0; i < 5; ++i)
        picture.set_pixel(i, i, clBlack);
    // A second pixel of the same colour lower in a column changes nothing.
    picture.set_pixel(1, 4, clBlack);
    Progress_Log progress;
    auto vectors = convert_image(picture, progress.callback());
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0]->get_name(), "Converted Image");
    EXPECT_EQ(vectors[0]->get_colour(), 0x0000FFu);
    // Column 5 has no pixel and gives 0, as a pixel in the bottom row would.
    EXPECT_EQ(elements(*vectors[0]), (std::vector<float>{4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(progress.phases(), (std::vector<std::string>{"Scanning", "Bitmap to vector", ""}));
    // The closing call has an empty phase and 0 percent.
    EXPECT_EQ(progress.calls.back().second, 0);
}

TEST(Image_Converter, APictureOfTwoColoursGivesRedGreenAndBlueRowByRow) {
    TPixel_Buffer picture(3, 2);
    picture.set_pixel(0, 0, clRed);
    picture.set_pixel(2, 0, make_color(1, 2, 3));
    // Column 1, row 1 of a picture three wide is element 1 * 3 + 1 + 1 = 5: 0 in red and green,
    // 255 in blue. Untouched pixels are white and give 255 in all three.
    picture.set_pixel(1, 1, clBlue);
    Progress_Log progress;
    auto vectors = convert_image(picture, progress.callback());
    ASSERT_EQ(vectors.size(), 3u);
    const std::pair<const char*, TColor> expected[] = {
        {"Red", 0x0000FF}, {"Green", 0x008000}, {"Blue", 0xFF0000}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(vectors[i]->get_name(), expected[i].first);
        EXPECT_EQ(vectors[i]->get_colour(), expected[i].second);
        EXPECT_EQ(vectors[i]->get_size(), 6);
    }
    // Element y * width + x + 1.
    EXPECT_EQ(elements(*vectors[0]), (std::vector<float>{255, 255, 1, 255, 0, 255}));
    EXPECT_EQ(elements(*vectors[1]), (std::vector<float>{0, 255, 2, 255, 0, 255}));
    EXPECT_EQ(elements(*vectors[2]), (std::vector<float>{0, 255, 3, 255, 255, 255}));
    EXPECT_EQ(progress.phases(), (std::vector<std::string>{"Scanning", "Color to RGB", ""}));
}

TEST(Image_Converter, ColourIsDecidedByAnyTwoColoursBesideWhite) {
    struct Case {
        std::vector<std::pair<int, TColor>> pixels; // column, colour (row = column)
        bool coloured;
    };
    // Two pixels of one colour are still a single colour, while black and a blue of strength 1 are
    // two, however alike they look.
    const Case cases[] = {
        {{}, false},
        {{{0, clGreen}, {2, clGreen}}, false},
        {{{0, clBlack}, {3, make_color(0, 0, 1)}}, true},
        // Only the colour bits count: a set top byte is still white.
        {{{1, 0xFF000000 | clWhite}, {2, clBlack}}, false},
    };
    for (const auto& c : cases) {
        TPixel_Buffer picture(4, 4);
        for (const auto& [column, colour] : c.pixels)
            picture.set_pixel(column, column, colour);
        EXPECT_EQ(is_coloured_image(picture), c.coloured) << c.pixels.size();
        // The progress callback may be left out.
        EXPECT_EQ(convert_image(picture).size(), c.coloured ? 3u : 1u);
    }
}

TEST(Image_Converter, APictureWithoutPixelsIsRefused) {
    // One side of zero is enough for a refusal.
    for (auto [width, height] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{0, 3}}) {
        TPixel_Buffer picture(width, height);
        EXPECT_THROW(convert_image(picture), EInvalidGraphic) << width << "x" << height;
    }
}

} // namespace
