#pragma once
// Pictures decoded by Qt, seen through the image converter's pixel source.
#include "Pixel_Source.h"

#include <QImage>
#include <memory>
#include <string>

class TImage_Pixel_Source : public TPixel_Source {
  public:
    // A null image raises EInvalidGraphic.
    explicit TImage_Pixel_Source(const QImage& image);
    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    TColor pixel(int x, int y) const override;

  private:
    QImage image_;
};

// Decodes a bitmap file; EInvalidGraphic when it cannot be loaded as a picture.
std::unique_ptr<TPixel_Source> load_bitmap_file(const std::string& path);
