/*
 * Draws the same columns with TPixel_Canvas's own set_pixel_column and with the general one of
 * TCanvas, and demands equal pixels, above all where a column leaves the canvas.
 */
#include "Canvas.h"

#include <gtest/gtest.h>

namespace {

// A canvas that only knows set_pixel: the plain way of storing a column.
class TPlain_Canvas : public TPixel_Canvas {
public:
    using TPixel_Canvas::TPixel_Canvas;
    void set_pixel_column(int x, int y, const TColor* colours, int count) override {
        TCanvas::set_pixel_column(x, y, colours, count);
    }
};

} // namespace

TEST(PixelCanvas, ColumnsAreClippedLikeSinglePixels) {
    const TColor colours[] = {1, 2, 3, 4, 5, 6};
    struct Case {
        // On a canvas 5 wide and 4 high, these start above the top, run past the bottom, lie left
        // or right of it, or are empty.
        int x, y, count;
    } cases[] = {{2, 0, 6}, {0, -3, 6}, {4, 2, 6}, {-1, 0, 6}, {5, 0, 6}, {3, 5, 0}, {1, -6, 6}, {2, 4, 1}};
    for (const auto& c : cases) {
        TPixel_Canvas fast(5, 4, clWhite);
        TPlain_Canvas plain(5, 4, clWhite);
        fast.set_pixel_column(c.x, c.y, colours, c.count);
        plain.set_pixel_column(c.x, c.y, colours, c.count);
        EXPECT_EQ(fast.pixels(), plain.pixels()) << c.x << "," << c.y << "," << c.count;
    }
    TPixel_Canvas canvas(3, 3, clWhite);
    // The first colour falls on row -1 and is dropped, so row 0 gets the second colour and not the
    // first.
    canvas.set_pixel_column(1, -1, colours, 3);
    EXPECT_EQ(canvas.get_pixel(1, 0), 2u);
    EXPECT_EQ(canvas.get_pixel(1, 1), 3u);
    EXPECT_EQ(canvas.get_pixel(1, 2), clWhite);
}
