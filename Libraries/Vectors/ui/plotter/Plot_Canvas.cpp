/*
 * Writes map columns straight into the image's pixel memory, without a painter, and passes word of
 * each finished column to the callback.
 */
#include "Plot_Canvas.h"

#include <algorithm>

plot_canvas_detail::TImage_Memory::TImage_Memory(QImage& image)
    : bits(image.bits()), bytes_per_line(image.bytesPerLine()), image_width(image.width()),
      image_height(image.height()) {}

TPlot_Canvas::TPlot_Canvas(QImage& image, std::function<void(int)> on_column_finished)
    : TImage_Memory(image), TQt_Canvas(image), on_column_finished_(std::move(on_column_finished)) {}

void TPlot_Canvas::set_pixel_column(int x, int y, const TColor* colours, int count) {
    if (x < 0 || x >= image_width) return;
    // Clips the column to the image: with y = -3 the first three colours are skipped, and with y =
    // 90 in a height of 100 at most ten are written.
    const int first = std::max(0, -y), last = std::min(count, image_height - y);
    for (int k = first; k < last; ++k) {
        auto* line = reinterpret_cast<QRgb*>(bits + (y + k) * bytes_per_line);
        const TColor c = colours[k];
        line[x] = qRgb(color_red(c), color_green(c), color_blue(c));
    }
}

void TPlot_Canvas::column_finished(int x) {
    if (on_column_finished_) on_column_finished_(x);
}
