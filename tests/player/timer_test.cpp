/*
 * Runs the timer against the real clock to check its accuracy and how it is switched off. The
 * callbacks fire on another thread, so test and callback share atomics, and the test waits on
 * these before it judges. Period and callback are set while the timer is off.
 */
#include "HiRes_Timer.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(HiResTimer, FiresOnAbsoluteDeadlinesWithoutDrift) {
    THiResTimer timer;
    std::atomic<int> firings{0};
    std::vector<std::chrono::steady_clock::time_point> times(64);
    timer.set_period(5);
    timer.set_on_timer([&] {
        int n = firings.load();
        // The time is stored before the counter goes up, so a count of 64 means that times[63] is
        // written. The guard covers firings that arrive before the timer is switched off.
        if (n < 64) times[static_cast<size_t>(n)] = std::chrono::steady_clock::now();
        firings = n + 1;
    });
    auto started = std::chrono::steady_clock::now();
    timer.set_enabled(true);
    while (firings < 64) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timer.set_enabled(false);
    // The 64th firing is due at 64 periods; a timer that sleeps a period after each firing would
    // add its own lateness every time.
    auto due = started + std::chrono::milliseconds(5 * 64);
    // Being only 1 ms later at each firing would add up to 64 ms and exceed this limit.
    EXPECT_LT(std::chrono::abs(times[63] - due), std::chrono::milliseconds(20));
}

TEST(HiResTimer, SwitchingOffWaitsForTheFiringAndMayComeFromInside) {
    THiResTimer timer;
    std::atomic<bool> inside{false}, finished{false};
    timer.set_period(1);
    timer.set_on_timer([&] {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        finished = true;
    });
    timer.set_enabled(true);
    while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The callback is still in its 30 ms sleep, so this call has to wait for it; otherwise
    // finished could still be false.
    timer.set_enabled(false);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(timer.enabled());

    std::atomic<int> count{0};
    timer.set_on_timer([&] {
        ++count;
        // Called from the callback itself, this must not wait for the running firing, which would
        // be waiting for itself.
        timer.set_enabled(false);
    });
    timer.set_enabled(true);
    while (timer.enabled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Ten periods pass here, enough for an unwanted further firing to show in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(count, 1);
    timer.set_enabled(true); // a second run after a self-stop
    while (timer.enabled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(count, 2);
}
