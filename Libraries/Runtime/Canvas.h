#pragma once
// What vectors draw on: an abstract canvas with a pen, lines, pixels and filled rectangles. The UI
// adapts it to QPainter; TPixel_Canvas is a plain pixel buffer for tests, icons and PNG export.
#include <cstdint>
#include <vector>

// Colours in the 0x00BBGGRR form that the project file stores.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
// The window background colour (also the transparent colour of vector icons).
constexpr TColor clBtnFace = 0xF0F0F0;

constexpr int color_red(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int color_green(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int color_blue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr TColor make_color(int red, int green, int blue) {
    return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void set_pen_color(TColor color) = 0;
    virtual void set_pen_width(int pixels) = 0;
    virtual void move_to(int x, int y) = 0;
    // Draws from the pen position up to, but not including, (x, y), and moves the pen there.
    virtual void line_to(int x, int y) = 0;
    virtual void set_pixel(int x, int y, TColor color) = 0;
    virtual TColor get_pixel(int x, int y) const = 0;
    // count pixels from (x, y) downwards; canvases that can store a column at once override it.
    virtual void set_pixel_column(int x, int y, const TColor* colours, int count);
    // Whether set_pixel_column may run on several threads at once for different columns, while nothing
    // else touches the canvas: complex maps then let their workers write finished columns themselves.
    // Such a canvas accepts that a drawing stopped half-way may leave some columns past the stop drawn.
    virtual bool takes_concurrent_columns() const { return false; }
    // UI thread, in increasing x: column x holds its final pixels, so a window may show it now.
    virtual void column_finished(int /*x*/) {}
    // Fills left..right-1, top..bottom-1.
    virtual void fill_rect(int left, int top, int right, int bottom, TColor color) = 0;
};

class TPixel_Canvas : public TCanvas {
public:
    TPixel_Canvas(int width, int height, TColor background = clWhite);
    int width() const override { return width_; }
    int height() const override { return height_; }
    void set_pen_color(TColor color) override { pen_color_ = color; }
    void set_pen_width(int pixels) override { pen_width_ = pixels < 1 ? 1 : pixels; }
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void set_pixel(int x, int y, TColor color) override;
    TColor get_pixel(int x, int y) const override;
    // Different columns touch different pixels, so a subclass may declare takes_concurrent_columns.
    void set_pixel_column(int x, int y, const TColor* colours, int count) override;
    void fill_rect(int left, int top, int right, int bottom, TColor color) override;

    const std::vector<TColor>& pixels() const { return pixels_; }
    int pen_x() const { return pen_x_; }
    int pen_y() const { return pen_y_; }

private:
    void plot_pen(int x, int y);
    int width_, height_;
    std::vector<TColor> pixels_;
    TColor pen_color_ = clBlack;
    int pen_width_ = 1;
    int pen_x_ = 0, pen_y_ = 0;
};
