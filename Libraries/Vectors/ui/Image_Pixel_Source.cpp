#include "Image_Pixel_Source.h"

#include <QString>

TImage_Pixel_Source::TImage_Pixel_Source(const QImage& image) {
    if (image.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
    // One fixed layout, so that reading a pixel needs no palette or format look-up.
    image_ = image.convertToFormat(QImage::Format_RGB32);
}

TColor TImage_Pixel_Source::pixel(int x, int y) const {
    QRgb rgb = reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
    return make_color(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

std::unique_ptr<TPixel_Source> load_bitmap_file(const std::string& path) {
    QImage image;
    if (!image.load(QString::fromStdString(path))) throw EInvalidGraphic("Cannot load the picture " + path);
    return std::make_unique<TImage_Pixel_Source>(image);
}
