// Measures how late the player's timer fires: p50, p99 and maximum lateness in microseconds against the
// ideal absolute deadlines, and the drift of the last firing. Optionally runs cyclictest at the same
// interval and prints the ratio of the p99s.
//   timer_bench [--seconds S] [--periods 7,29,234] [--cyclictest]
#include "HiRes_Timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Times are in microseconds; a negative value means a firing came before its ideal moment.
struct Result {
    double p50, p99, max, drift;
    size_t firings;
};

// Runs the timer until the expected number of firings is in, then compares firing i with start +
// (i + 1) periods. Deadlines are counted from the start, not from the previous firing, so
// accumulated delay shows up. 60 s at 7 ms gives 8571 firings, the fraction being cut off.
Result measure(int period_ms, double seconds) {
    size_t expected = static_cast<size_t>(seconds * 1000 / period_ms);
    // Spare slots for firings that arrive before the timer is stopped; later ones are counted but
    // not stored.
    std::vector<Clock::time_point> times(expected + 16);
    std::atomic<size_t> count{0};
    THiResTimer timer;
    timer.set_period(period_ms);
    timer.set_on_timer([&] {
        size_t n = count.load();
        if (n < times.size()) times[n] = Clock::now();
        // Stored after the time is written, so once the waiting loop sees the expected count,
        // those entries are filled.
        count = n + 1;
    });
    Clock::time_point start = Clock::now();
    timer.set_enabled(true);
    while (count < expected) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer.set_enabled(false);
    std::vector<double> late;
    for (size_t i = 0; i < expected; ++i) {
        auto ideal = start + std::chrono::milliseconds(period_ms * static_cast<long>(i + 1));
        late.push_back(std::chrono::duration<double, std::micro>(times[i] - ideal).count());
    }
    // Must be read before the sort, while the last element is still the last firing.
    double drift = late.back();
    std::sort(late.begin(), late.end());
    // The index is cut to a whole number and capped at the last element: with 200 firings, 0.99
    // reads late[198].
    auto at = [&](double q) { return late[std::min(late.size() - 1, static_cast<size_t>(q * late.size()))]; };
    return {at(0.5), at(0.99), late.back(), drift, expected};
}

// p99 of cyclictest's histogram at the same interval, or -1 when it is not installed.
double cyclictest_p99(int period_ms, double seconds) {
    long loops = static_cast<long>(seconds * 1000 / period_ms);
    std::string command = "cyclictest -q --default-system -i " + std::to_string(period_ms * 1000) + " -l " +
                          std::to_string(loops) + " -h 20000 2>/dev/null";
    // The shell runs the command, so a missing cyclictest shows up in the exit status checked at
    // pclose, not here.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::vector<long> histogram;
    char line[512];
    long total = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        if (line[0] == '#') continue;
        long bucket, value;
        if (std::sscanf(line, "%ld %ld", &bucket, &value) == 2) {
            // Grows the histogram to fit the bucket, leaving skipped buckets at zero.
            if (bucket >= static_cast<long>(histogram.size())) histogram.resize(static_cast<size_t>(bucket) + 1);
            histogram[static_cast<size_t>(bucket)] = value;
            total += value;
        }
    }
    if (pclose(pipe) != 0 || total == 0) return -1;
    long seen = 0;
    for (size_t us = 0; us < histogram.size(); ++us) {
        seen += histogram[us];
        // The bucket number is the latency in microseconds. With 1000 samples, it is the first
        // bucket where the running sum reaches 990.
        if (seen >= 0.99 * total) return static_cast<double>(us);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    std::vector<int> periods = {7, 29, 234};
    bool compare = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--periods") && i + 1 < argc) {
            // A given list replaces the default periods.
            periods.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) periods.push_back(std::atoi(item.c_str()));
        } else if (!std::strcmp(argv[i], "--cyclictest")) compare = true;
    }
    std::printf("period_ms firings p50_us p99_us max_us drift_us cyclictest_p99_us ratio\n");
    for (int period : periods) {
        Result r = measure(period, seconds);
        double reference = compare ? cyclictest_p99(period, seconds) : -1;
        std::printf("%9d %7zu %6.0f %6.0f %6.0f %8.0f", period, r.firings, r.p50, r.p99, r.max, r.drift);
        // Also false for a p99 of 0, which could not serve as a divisor.
        if (reference > 0)
            std::printf(" %17.0f %5.2f\n", reference, r.p99 / reference);
        else
            std::printf(" %17s %5s\n", "-", "-");
    }
    // The tempo's whole-millisecond period is intended: 256 quarter notes a minute asks for 29.297 ms.
    std::printf("tempo rounding: 256 -> 29 ms (ideal 29.297 ms), 32 -> 234 ms (234.375), 1024 -> 7 ms (7.324)\n");
    return 0;
}
