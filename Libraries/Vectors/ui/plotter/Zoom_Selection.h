#pragma once
// Dragging a rectangle over a plotted map to zoom into it: the selection's state, the status-bar texts
// and the pixels-to-fractions step, without any widget, so that the window only moves texts and draws.
#include <array>
#include <optional>
#include <string>

struct TPixel_Point {
    int x = 0, y = 0;
};

// Corners as the pointer left them (not ordered).
struct TPixel_Rect {
    TPixel_Point start, end;
};

// The chosen area as fractions of the picture: 0 is the left or top edge, 1 the right or bottom one.
struct TZoom_Fractions {
    long double fx1, fy1, fx2, fy2;
};

// Both sides of a selection must span at least this many pixels; anything smaller is a slip of the hand.
constexpr int minimum_zoom_pixels = 6;

extern const char* const recalculating_text; // "Recalculating, please wait..."

std::string selecting_text(const TPixel_Rect& rect);
std::string new_area_text(const std::array<long double, 4>& area);

// The ordered corners of the rectangle as fractions of a picture of width x height pixels, or nothing
// when the rectangle is narrower or lower than the minimum.
std::optional<TZoom_Fractions> zoom_fractions(const TPixel_Rect& rect, int width, int height);

class TZoom_Selection {
public:
    // A press starts a selection only over a picture that holds a zoomable map and is not being drawn.
    bool press(TPixel_Point at, bool painting, bool has_zoomable);
    // While selecting: the rectangle to erase (the previous one) and the new end is stored.
    std::optional<TPixel_Rect> move(TPixel_Point to);
    // Ends the selection. The fractions to zoom to, or nothing when Shift was held, no selection ran,
    // or the rectangle was too small.
    std::optional<TZoom_Fractions> release(bool shift, int width, int height);

    bool selecting() const { return selecting_; }
    TPixel_Rect rect() const { return rect_; }

private:
    bool selecting_ = false;
    TPixel_Rect rect_;
};
