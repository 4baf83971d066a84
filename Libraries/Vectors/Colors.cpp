#include "Colors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::array<TColor, TColor_Implementation::basic_color_count> basic_colors = {
    make_color(0, 255, 255),   make_color(255, 255, 0),   make_color(0, 0, 255),
    make_color(128, 128, 128), make_color(255, 0, 255),   make_color(128, 128, 128),
    make_color(0, 128, 0),     make_color(0, 255, 0),     make_color(192, 192, 192),
    make_color(128, 0, 0),     make_color(0, 0, 128),     make_color(128, 128, 0),
    make_color(128, 0, 128),   make_color(255, 0, 0),     make_color(192, 192, 192),
    make_color(0, 128, 128),   make_color(255, 255, 255), make_color(0, 0, 0),
};

// Negative indexes are not expected; folding them keeps a stray one inside the table.
int wrap_index(long long k, long long n) {
    long long r = k % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

} // namespace

TColor_Implementation::TColor_Implementation(std::int32_t count) {
    set_color_count(count);
}

void TColor_Implementation::set_color_count(std::int32_t count) {
    count_ = std::clamp(count, min_color_count, max_color_count);
    // Red advances fastest; when it would pass 255 it starts over and green takes one step, and when
    // green would pass 255 blue takes one, so the palette walks the colour cube in count steps.
    const long double step = 255.0L / std::pow(static_cast<long double>(count_), 1.0L / 3.0L);
    long double a = 0, b = 0, c = 0;
    for (std::int32_t i = 1; i <= count_; ++i) {
        if (a + step <= 255) {
            a += step;
        } else {
            a = 0;
            if (b + step <= 255) {
                b += step;
            } else {
                b = 0;
                c += step;
            }
        }
        palette_[i - 1] = make_color(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    }
}

TColor TColor_Implementation::basic_color(int k) const {
    return basic_colors[wrap_index(k, basic_color_count)];
}

TColor TColor_Implementation::palette_color(int k) const {
    return palette_[wrap_index(k, count_)];
}

TColor_Implementation& color_palette() {
    static TColor_Implementation palette;
    return palette;
}
