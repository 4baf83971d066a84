/*
 * Holds the state of a dragged rectangle and turns its corners into fractions of the picture.
 * press starts a selection, move replaces the end corner, and release ends it and hands the last
 * rectangle to zoom_fractions unless Shift was held.
 */
#include "Zoom_Selection.h"

#include "Checked.h"
#include "Number_Text.h"

#include <algorithm>
#include <cstdint>

const char* const recalculating_text = "Recalculating, please wait...";

std::string selecting_text(const TPixel_Rect& rect) {
    return format_text("Selecting (%d, %d) (%d, %d)     ", rect.start.x, rect.start.y, rect.end.x,
                       rect.end.y);
}

std::string new_area_text(const std::array<long double, 4>& area) {
    return format_text("New area: (%g, %g) (%g, %g)", static_cast<double>(area[0]),
                       static_cast<double>(area[1]), static_cast<double>(area[2]),
                       static_cast<double>(area[3]));
}

std::optional<TZoom_Fractions> zoom_fractions(const TPixel_Rect& rect, int width, int height) {
    // The corners are 16-bit window coordinates.
    const int x1 = checked_narrow<std::int16_t>(std::min(rect.start.x, rect.end.x));
    const int x2 = checked_narrow<std::int16_t>(std::max(rect.start.x, rect.end.x));
    const int y1 = checked_narrow<std::int16_t>(std::min(rect.start.y, rect.end.y));
    const int y2 = checked_narrow<std::int16_t>(std::max(rect.start.y, rect.end.y));
    // The corners are ordered by now, so the direction of the drag does not matter. From (60, 50)
    // to (10, 20) in a 100 x 100 picture the result is 0.1, 0.2, 0.6, 0.5; a side of 5 pixels
    // gives nothing.
    if (x2 - x1 < minimum_zoom_pixels || y2 - y1 < minimum_zoom_pixels) return std::nullopt;
    if (width <= 0 || height <= 0) return std::nullopt;
    const long double w = width, h = height;
    return TZoom_Fractions{x1 / w, y1 / h, x2 / w, y2 / h};
}

bool TZoom_Selection::press(TPixel_Point at, bool painting, bool has_zoomable) {
    if (painting || !has_zoomable) return false;
    selecting_ = true;
    // Both corners start at the pointer, so a click without a move spans zero pixels and zooms
    // nowhere.
    rect_ = {at, at};
    return true;
}

std::optional<TPixel_Rect> TZoom_Selection::move(TPixel_Point to) {
    if (!selecting_) return std::nullopt;
    const TPixel_Rect previous = rect_;
    rect_.end = to;
    return previous;
}

std::optional<TZoom_Fractions> TZoom_Selection::release(bool shift, int width, int height) {
    const bool was_selecting = selecting_;
    // Cleared before the checks, so that a release with Shift ends the selection too.
    selecting_ = false;
    if (shift || !was_selecting) return std::nullopt;
    return zoom_fractions(rect_, width, height);
}
