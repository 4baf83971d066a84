#pragma once
// The colour palette of the program: the colours in which complex maps and three-dimensional point
// clouds paint their depth, plus a fixed table of basic colours for the piano roll's channels.
#include "Canvas.h"

#include <array>
#include <cstdint>

class TColor_Implementation {
  public:
    static constexpr std::int32_t min_color_count = 2;
    static constexpr std::int32_t max_color_count = 65280;
    static constexpr int basic_color_count = 18;

    explicit TColor_Implementation(std::int32_t count = 255);

    // Clamps count to min_color_count..max_color_count and rebuilds the palette.
    void set_color_count(std::int32_t count);
    std::int32_t color_count() const { return count_; }
    // Basic colour k mod 18.
    TColor basic_color(int k) const;
    // Palette entry k mod the colour count.
    TColor palette_color(int k) const;

  private:
    std::int32_t count_ = 0;
    std::array<TColor, max_color_count> palette_{};
};

// The one palette of the process, built with 255 colours until the settings feed it their count.
TColor_Implementation& color_palette();
