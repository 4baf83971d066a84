#pragma once
// The canvas of the model drawn with QPainter onto a QImage (so that get_pixel can read back what was
// drawn), and vector icons turned into pixmaps for buttons and lists.
#include "Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

class TVector;

class TQt_Canvas : public TCanvas {
public:
    // Draws on image, which must outlive the canvas; coordinates are image pixels.
    explicit TQt_Canvas(QImage& image);
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    void set_pen_color(TColor color) override;
    void set_pen_width(int pixels) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void set_pixel(int x, int y, TColor color) override;
    TColor get_pixel(int x, int y) const override;
    void fill_rect(int left, int top, int right, int bottom, TColor color) override;

private:
    void apply_pen();
    QImage& image_;
    QPainter painter_;
    QColor pen_color_{Qt::black};
    int pen_width_ = 1;
    QPoint pen_;
};

QColor to_qcolor(TColor color);
TColor from_qcolor(const QColor& color);

// The pixel canvas as a pixmap; the window-background colour of icons becomes transparent.
QPixmap canvas_pixmap(const TPixel_Canvas& canvas, qreal device_pixel_ratio = 1.0);
// The vector drawn as an icon of edge logical pixels, sharp at the given device pixel ratio. Does not
// touch the vector's own icon.
QPixmap vector_picture(TVector& vector, int edge, qreal device_pixel_ratio);
