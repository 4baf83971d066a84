/*
 * Checks the random generator against its recurrence and a separately computed reference. Uniform
 * numbers and gaussians advance one shared state, so a test sets that state first. Comparisons are
 * exact, without tolerances.
 */
#include "Random.h"

#include "Reference_Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, UniformNumbersFollowTheCongruentialState) {
    random_set_state(0);
    // From state 0: 1, then 134775814, then 134775814 * 134775813 + 1 modulo 2^32.
    const std::uint64_t third = (134775814ULL * 134775813ULL + 1ULL) % 4294967296ULL;
    EXPECT_EQ(random_uniform(), 1.0L / 4294967296.0L);
    EXPECT_EQ(random_state(), 1u);
    EXPECT_EQ(random_uniform(), 134775814.0L / 4294967296.0L);
    EXPECT_EQ(random_uniform() * 4294967296.0L, static_cast<long double>(third));
    EXPECT_EQ(random_state(), static_cast<std::uint32_t>(third));
}

TEST(Random, StateWrapsModulo2To32) {
    random_set_state(0xFFFFFFFFu);
    random_uniform();
    EXPECT_EQ(random_state(),
              static_cast<std::uint32_t>((0xFFFFFFFFULL * 134775813ULL + 1ULL) % 4294967296ULL));
}

TEST(Random, GaussianNumbersUsePolarPairsFromTheSharedState) {
    random_set_state(0);
    TReference_Random reference;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(random_gaussian(0, 1), reference.gaussian()) << "number " << i;
        // Equal states show that both sides used the same number of draws. The reference drops v,
        // so a gaussian that saved it for the next call would fall out of step here.
        ASSERT_EQ(random_state(), reference.state) << "number " << i;
    }
    EXPECT_EQ(reference.draws % 2, 0);
    // The first pair from state 0 lies outside the unit circle and is rejected.
    TReference_Random first;
    // Here u is about -1 and v about -0.937, so w is about 1.88 and a second pair is needed.
    first.gaussian();
    EXPECT_GT(first.draws, 2);
}

TEST(Random, GaussianScalesAndShifts) {
    random_set_state(12345);
    long double standard = random_gaussian(0, 1);
    random_set_state(12345);
    EXPECT_EQ(random_gaussian(10, 2), standard * 2 + 10);
}

} // namespace
