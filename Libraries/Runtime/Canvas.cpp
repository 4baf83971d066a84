/*
 * Draws into one vector that holds the pixels row by row, pixel (x, y) at y * width_ + x. Lines go
 * through plot_pen to set_pixel, which drops what lies outside the canvas, while columns and
 * rectangles are clipped first and then written straight into the vector.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>

TPixel_Canvas::TPixel_Canvas(int width, int height, TColor background)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background) {}

void TPixel_Canvas::move_to(int x, int y) {
    pen_x_ = x;
    pen_y_ = y;
}

void TPixel_Canvas::plot_pen(int x, int y) {
    // An even width puts its extra pixel right and below: width 3 covers -1..1, width 4 covers
    // -1..2.
    int half = (pen_width_ - 1) / 2;
    for (int dy = -half; dy < pen_width_ - half; ++dy)
        for (int dx = -half; dx < pen_width_ - half; ++dx)
            set_pixel(x + dx, y + dy, pen_color_);
}

void TPixel_Canvas::line_to(int x, int y) {
    // Bresenham; the end point is left out, as on the usual desktop canvases.
    int x0 = pen_x_, y0 = pen_y_;
    int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    int error = dx + dy;
    // From (0, 0) to (3, 1) error starts at 2 and the points drawn are (0, 0), (1, 0) and (2, 1).
    // A line to the pen position itself draws nothing.
    while (x0 != x || y0 != y) {
        plot_pen(x0, y0);
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    move_to(x, y);
}

void TPixel_Canvas::set_pixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

TColor TPixel_Canvas::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clBlack;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void TCanvas::set_pixel_column(int x, int y, const TColor* colours, int count) {
    for (int k = 0; k < count; ++k)
        set_pixel(x, y + k, colours[k]);
}

void TPixel_Canvas::set_pixel_column(int x, int y, const TColor* colours, int count) {
    if (x < 0 || x >= width_) return;
    // With y = -3 the first three colours are skipped and colours[3] lands in row 0.
    const int first = std::max(0, -y), last = std::min(count, height_ - y);
    TColor* pixel = pixels_.data() + static_cast<size_t>(y + first) * static_cast<size_t>(width_) +
                    static_cast<size_t>(x);
    for (int k = first; k < last; ++k, pixel += width_)
        *pixel = colours[k];
}

void TPixel_Canvas::fill_rect(int left, int top, int right, int bottom, TColor color) {
    // Clamping keeps the iterators inside the vector: on a canvas 10 wide, -5..20 fills columns
    // 0..9.
    left = std::max(0, left);
    top = std::max(0, top);
    right = std::min(width_, right);
    bottom = std::min(height_, bottom);
    for (int y = top; y < bottom; ++y)
        std::fill(pixels_.begin() + static_cast<long>(y) * width_ + left,
                  pixels_.begin() + static_cast<long>(y) * width_ + right, color);
}
