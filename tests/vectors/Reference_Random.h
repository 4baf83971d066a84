#pragma once
// An independent re-derivation of the program's random sequence for the tests: the 32-bit linear
// congruential state and Marsaglia's polar method, computed at 80-bit precision.
#include <cmath>
#include <cstdint>

struct TReference_Random {
    std::uint64_t state = 0;
    int draws = 0;

    long double uniform() {
        state = (state * 134775813ULL + 1ULL) % 4294967296ULL;
        ++draws;
        return static_cast<long double>(state) / 4294967296.0L;
    }
    long double gaussian() {
        for (;;) {
            long double u = 2 * uniform() - 1;
            long double v = 2 * uniform() - 1;
            long double w = u * u + v * v;
            if (w < 1) return std::sqrt(-2 * std::log(w) / w) * u;
        }
    }
};
