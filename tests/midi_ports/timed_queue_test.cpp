/*
 * Tests the two parts that place MIDI messages in audio blocks: a queue that turns the firing
 * number of a message into a frame offset, and a clock that estimates when each block starts. The
 * queue needs a clock setting to map firings to time; a block then takes what is due before its
 * end and leaves the rest. Times are in nanoseconds and passed in by the tests, so nothing here
 * depends on real time.
 */
#include "Timed_Queue.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t ms = 1000000;
// At this rate 1 ms is 48 frames, so the 10 ms between firings are 480 frames.
constexpr double rate = 48000;
constexpr std::int64_t start = 1000 * ms;

struct Placed {
    int offset, note;
    bool operator==(const Placed&) const = default;
};

// Lets GoogleTest print readable offsets and notes when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << "{" << p.offset << "," << p.note << "}";
}

// Notes 60, 61, ... at the firings given, on a clock of 10 ms firings from `start`.
void fill(TTimed_Queue& queue, std::initializer_list<std::int64_t> firings) {
    // The three values are a time, the firing that falls on it and the time between firings:
    // firing 2 is due at start + 20 ms.
    queue.set_clock({start, 0, 10 * ms});
    int note = 60;
    for (std::int64_t firing : firings)
        EXPECT_TRUE(queue.push({0x90, static_cast<std::uint8_t>(note++), 100}, firing));
}

std::vector<Placed> take(TTimed_Queue& queue, std::int64_t block_start, int frames,
                         std::int64_t latency = 0) {
    std::vector<Placed> placed;
    queue.take_block(block_start, frames, rate, latency, [&](int offset, const TShort_Message& m) {
        placed.push_back({offset, m.data1});
    });
    return placed;
}

} // namespace

TEST(TimedQueue, EachMessageLandsAtTheFrameOfItsTime) {
    // A message already due lands at frame 0, others at their distance from the block start: 5 ms
    // into the clock, firing 1 is 5 ms away, frame 240. A latency of 2 ms adds 96 frames, which
    // moves firing 2 from 960 to 1056, outside the 1024 frames. The early block ends about 21 ms
    // after its start, still before the first firing.
    struct Case {
        const char* name;
        std::int64_t block_start;
        int frames;
        std::int64_t latency;
        std::vector<Placed> placed;
    } cases[] = {
        {"all in one long block", start, 1024, 0, {{0, 60}, {480, 61}, {960, 62}}},
        {"a block that starts late", start + 5 * ms, 1024, 0, {{0, 60}, {240, 61}, {720, 62}}},
        {"a short block keeps the later ones", start, 256, 0, {{0, 60}}},
        {"the latency moves every message alike", start, 1024, 2 * ms, {{96, 60}, {576, 61}}},
        {"a block before any is due", start - 30 * ms, 1024, 0, {}},
    };
    for (const auto& c : cases) {
        TTimed_Queue queue(16);
        fill(queue, {0, 1, 2});
        EXPECT_EQ(take(queue, c.block_start, c.frames, c.latency), c.placed) << c.name;
    }
}

TEST(TimedQueue, WhatWaitsIsTakenByTheNextBlocksInOrder) {
    TTimed_Queue queue(16);
    // Firing 1 appears twice to show that messages of the same time keep the order they were
    // pushed in.
    fill(queue, {0, 1, 1, 2});
    EXPECT_EQ(take(queue, start, 256), (std::vector<Placed>{{0, 60}}));
    // 256 frames later: firing 1 is 224 frames into this block.
    EXPECT_EQ(take(queue, start + 256 * 1000 * ms / 48000, 256), (std::vector<Placed>{{224, 61}, {224, 62}}));
    // This block covers frames 512 to 1023 from the start; firing 2 is at frame 960, which is 448
    // into it.
    EXPECT_EQ(take(queue, start + 512 * 1000 * ms / 48000, 512), (std::vector<Placed>{{448, 63}}));
    EXPECT_EQ(take(queue, start + 1024 * 1000 * ms / 48000, 512), std::vector<Placed>{});
}

TEST(TimedQueue, ClearDropsWhatIsQueuedButNotWhatFollows) {
    TTimed_Queue queue(16);
    fill(queue, {0, 3, 5});
    queue.clear();
    ASSERT_TRUE(queue.push({0xB0, 123, 0}, TTimed_Queue::as_soon_as_possible));
    // The block runs from 40 ms to about 125 ms, so firings 3 and 5 would both be due by its end:
    // they are missing because they were cleared, not because they still wait.
    EXPECT_EQ(take(queue, start + 40 * ms, 4096), (std::vector<Placed>{{0, 123}}));
}

TEST(TimedQueue, ATempoChangeRetimesWhatIsPending) {
    TTimed_Queue queue(16);
    fill(queue, {4, 5, 6});
    // From firing 5 on the firings come every 20 ms, the first of them 55 ms after the start.
    queue.set_clock({start + 55 * ms, 5, 20 * ms});
    // By the new clock firing 4 was due at 35 ms, before the block, so it lands at 0. Firing 5 at
    // 55 ms is 15 ms in, frame 720, and firing 6 at 75 ms is 35 ms in, frame 1680.
    EXPECT_EQ(take(queue, start + 40 * ms, 4096), (std::vector<Placed>{{0, 60}, {720, 61}, {1680, 62}}));
}

TEST(TimedQueue, AFullQueueRefusesInsteadOfOverwriting) {
    TTimed_Queue queue(2);
    EXPECT_TRUE(queue.push({0x90, 60, 1}, 0));
    EXPECT_TRUE(queue.push({0x90, 61, 1}, 0));
    EXPECT_FALSE(queue.push({0x90, 62, 1}, 0));
    // The two accepted messages come out unchanged, and taking them makes room for the push that
    // follows.
    EXPECT_EQ(take(queue, start, 64), (std::vector<Placed>{{0, 60}, {0, 61}}));
    EXPECT_TRUE(queue.push({0x90, 62, 1}, 0));
}

TEST(BlockClock, FollowsTheSampleCountThroughNoisyCallsAndStartsAgainAfterAGap) {
    TBlock_Clock clock;
    const double block_ns = 256 * 1e9 / rate;
    // Calls that wake up to 0.4 ms late, in a fixed pseudo-random pattern.
    const std::int64_t noise[] = {0, 400000, 120000, 30000, 250000, 0, 380000, 60000};
    double worst = 0;
    for (int block = 0; block < 400; ++block) {
        const auto ideal = static_cast<std::int64_t>(start + block * block_ns);
        const std::int64_t got = clock.block_start(ideal + noise[block % 8], 256, rate);
        // The first 200 blocks are left for the estimate to settle. The eight noise values add up
        // to 1240000 ns, so their mean, 155000 ns, is the offset expected afterwards.
        if (block >= 200) worst = std::max(worst, std::abs(static_cast<double>(got - ideal) - 155000.0));
    }
    // Settled on the calls' mean lateness (0.155 ms), the wake-up noise mostly filtered out.
    EXPECT_LT(worst, 60000.0);
    // An underrun: the next call comes 50 ms late and is taken as it is.
    const auto late = static_cast<std::int64_t>(start + 400 * block_ns) + 50 * ms;
    // 50 ms is far more than the 5.3 ms of a block, so the clock must drop its estimate and return
    // the call time exactly.
    EXPECT_EQ(clock.block_start(late, 256, rate), late);
}
