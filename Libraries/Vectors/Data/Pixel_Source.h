#pragma once
// The pixels of a picture as the image converter reads them, whatever decoded it: the user
// interface adapts its bitmaps to this, tests fill a TPixel_Buffer.
#include "Canvas.h"
#include "Exceptions.h"

#include <vector>

// A picture that cannot be decoded, or a clipboard without one.
VELUTONE_EXCEPTION(EInvalidGraphic, Exception);

class TPixel_Source {
  public:
    virtual ~TPixel_Source() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Plain RGB in the 0x00BBGGRR form; 0 <= x < width, 0 <= y < height, y = 0 the top row.
    virtual TColor pixel(int x, int y) const = 0;
};

class TPixel_Buffer : public TPixel_Source {
  public:
    TPixel_Buffer(int width, int height, TColor background = clWhite)
        : width_(width < 0 ? 0 : width), height_(height < 0 ? 0 : height),
          pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    TColor pixel(int x, int y) const override { return pixels_[index(x, y)]; }
    void set_pixel(int x, int y, TColor colour) { pixels_[index(x, y)] = colour; }

  private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + x; }
    int width_, height_;
    std::vector<TColor> pixels_;
};
