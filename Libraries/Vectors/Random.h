#pragma once
// The program's one pseudo-random generator. Stored noise and fBm series are regenerated from their
// parameters when a project is read, so the sequence (a 32-bit linear congruential state and the polar
// Gaussian method) must never change. The state is shared by every vector that draws from it.
#include <cstdint>

void random_set_state(std::uint32_t state);
std::uint32_t random_state();
// The next uniform number in [0, 1): the new state times 2^-32.
long double random_uniform();
// The next Gaussian number (polar method); draws an even number of uniform numbers.
long double random_gaussian(long double mean, long double deviation);
