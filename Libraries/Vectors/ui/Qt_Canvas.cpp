/*
 * Carries out the model's drawing calls with a QPainter and makes pixmaps from vectors. The pen's
 * colour, width and position are kept in the canvas; apply_pen() passes colour and width to the
 * painter, while thin lines, pixels and rectangles are filled directly without the pen. Icons take
 * another path: vector_picture() draws into a TPixel_Canvas and canvas_pixmap() copies that into a
 * pixmap.
 */
#include "Qt_Canvas.h"

#include "Vector.h"

#include <cmath>

QColor to_qcolor(TColor color) {
    return QColor(color_red(color), color_green(color), color_blue(color));
}

TColor from_qcolor(const QColor& color) {
    return make_color(color.red(), color.green(), color.blue());
}

TQt_Canvas::TQt_Canvas(QImage& image) : image_(image), painter_(&image) {
    apply_pen();
}

// Must follow each change of pen_color_ or pen_width_, and runs once in the constructor so that
// the painter starts with the defaults of the class. The flat cap replaces Qt's square one, which
// would lengthen wide lines at both ends.
void TQt_Canvas::apply_pen() {
    QPen pen(pen_color_);
    pen.setWidth(pen_width_);
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
}

void TQt_Canvas::set_pen_color(TColor color) {
    pen_color_ = to_qcolor(color);
    apply_pen();
}

void TQt_Canvas::set_pen_width(int pixels) {
    pen_width_ = pixels < 1 ? 1 : pixels;
    apply_pen();
}

void TQt_Canvas::move_to(int x, int y) {
    pen_ = QPoint(x, y);
}

void TQt_Canvas::line_to(int x, int y) {
    // The end point itself is left out, as the model's canvas promises. Thin lines are stepped pixel by
    // pixel so that they match the pixel canvas exactly; wider pens are the painter's.
    if (pen_width_ > 1) {
        painter_.drawLine(pen_, QPoint(x, y));
    } else {
        // Bresenham's steps with one error term for both axes. From (0,0) to (3,1) it starts with
        // dx 3, dy -1, error 2 and paints (0,0), (1,0) and (2,1), then stops on (3,1) unpainted. A
        // line of no length paints nothing.
        int dx = std::abs(x - pen_.x()), dy = -std::abs(y - pen_.y());
        int sx = pen_.x() < x ? 1 : -1, sy = pen_.y() < y ? 1 : -1;
        int error = dx + dy, px = pen_.x(), py = pen_.y();
        while (px != x || py != y) {
            painter_.fillRect(px, py, 1, 1, pen_color_);
            int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                px += sx;
            }
            if (twice <= dx) {
                error += dx;
                py += sy;
            }
        }
    }
    pen_ = QPoint(x, y);
}

void TQt_Canvas::set_pixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
    // The painter may hold pending work on the image; draw through it so the order stays.
    painter_.fillRect(x, y, 1, 1, to_qcolor(color));
}

TColor TQt_Canvas::get_pixel(int x, int y) const {
    // Outside the image the answer is black, which a caller cannot tell from a black pixel.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return clBlack;
    return from_qcolor(QColor(image_.pixel(x, y)));
}

void TQt_Canvas::fill_rect(int left, int top, int right, int bottom, TColor color) {
    // Right and bottom are exclusive: left 2 and right 5 fill columns 2 to 4. Empty or reversed
    // rectangles draw nothing.
    if (right <= left || bottom <= top) return;
    painter_.fillRect(left, top, right - left, bottom - top, to_qcolor(color));
}

QPixmap canvas_pixmap(const TPixel_Canvas& canvas, qreal device_pixel_ratio) {
    QImage image(canvas.width(), canvas.height(), QImage::Format_ARGB32);
    const auto& pixels = canvas.pixels();
    for (int y = 0; y < canvas.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            TColor c =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(canvas.width()) + static_cast<size_t>(x)];
            // Anything drawn in exactly clBtnFace turns transparent too, not only the untouched
            // background.
            line[x] = c == clBtnFace ? qRgba(0, 0, 0, 0) : qRgb(color_red(c), color_green(c), color_blue(c));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    return pixmap;
}

QPixmap vector_picture(TVector& vector, int edge, qreal device_pixel_ratio) {
    // The canvas is in device pixels: an edge of 24 at ratio 1.5 gives 36 pixels and a margin of
    // 2.
    int pixels = static_cast<int>(std::lround(edge * device_pixel_ratio));
    TPixel_Canvas canvas(pixels, pixels, clBtnFace);
    int margin = static_cast<int>(std::lround(device_pixel_ratio));
    vector.draw(canvas, vector.get_colour(), margin, margin, pixels - 2 * margin, pixels - 2 * margin);
    return canvas_pixmap(canvas, device_pixel_ratio);
}
