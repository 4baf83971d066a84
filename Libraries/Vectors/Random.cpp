/*
 * Derives uniform and Gaussian draws from one 32-bit state, so restoring a saved state replays the
 * same sequence.
 */
#include "Random.h"

#include <cmath>

namespace {

std::uint32_t state = 0;

} // namespace

void random_set_state(std::uint32_t new_state) {
    state = new_state;
}

std::uint32_t random_state() {
    return state;
}

long double random_uniform() {
    // Unsigned arithmetic wraps modulo 2^32, which is the generator's definition.
    state = state * 134775813u + 1u;
    return static_cast<long double>(state) * 0x1p-32L;
}

long double random_gaussian(long double mean, long double deviation) {
    long double u, w;
    // Points on or outside the unit circle are thrown away with both their draws, about 21% of
    // pairs.
    do {
        u = 2 * random_uniform() - 1;
        long double v = 2 * random_uniform() - 1;
        w = u * u + v * v;
    } while (w >= 1);
    return std::sqrt(-2 * std::log(w) / w) * u * deviation + mean;
}
