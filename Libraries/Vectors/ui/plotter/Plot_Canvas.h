#pragma once
// The plotter's picture as a canvas. Complex maps hand it whole columns from their worker threads,
// which go straight into the image's memory; the window is told as each column is final, so that it
// repaints the finished strip while the rest is still being computed.
#include "Qt_Canvas.h"

#include <QImage>
#include <functional>

namespace plot_canvas_detail {
// Taken before the painter opens on the image, so that nothing detaches the memory workers write to.
struct TImage_Memory {
    explicit TImage_Memory(QImage& image);
    uchar* bits;
    qsizetype bytes_per_line;
    int image_width, image_height;
};
} // namespace plot_canvas_detail

class TPlot_Canvas : private plot_canvas_detail::TImage_Memory, public TQt_Canvas {
public:
    // image must be in QImage::Format_RGB32 and outlive the canvas.
    TPlot_Canvas(QImage& image, std::function<void(int)> on_column_finished);
    // Any thread, one column per thread at a time.
    void set_pixel_column(int x, int y, const TColor* colours, int count) override;
    bool takes_concurrent_columns() const override { return true; }
    void column_finished(int x) override;

private:
    std::function<void(int)> on_column_finished_;
};
