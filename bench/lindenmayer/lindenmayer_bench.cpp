// lindenmayer_bench [DEPTH]: builds the generator palette's L-system (F = F [ + F ] F [ - F ] F) at
// DEPTH (default 8: 390,625 lines) as the vector does, then scans its ranges, and prints the wall time
// of each and the process's peak resident memory. Run one depth per process: the peak is the process's.
#include "Lindenmayer_Error.h"
#include "Vector_Lindenmayer.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long peak_kilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int depth = argc > 1 ? std::atoi(argv[1]) : 8;
    const long peak_before = peak_kilobytes();
    TLindenmayer_Vector vector(0);
    vector.set_depth_and_angle(static_cast<std::int16_t>(depth), 25.7L);

    auto start = std::chrono::steady_clock::now();
    try {
        vector.build_rules(palette_rule_lines());
    } catch (const ELindenmayerError& error) {
        std::printf("depth %d refused after %.6f s: %s (peak %ld KiB)\n", depth, seconds_since(start),
                    error.what(), peak_kilobytes());
        return 0;
    }
    const double build_seconds = seconds_since(start);
    const long peak_built = peak_kilobytes();

    start = std::chrono::steady_clock::now();
    vector.update();
    const double update_seconds = seconds_since(start);

    const std::int32_t lines = vector.get_tree()->line_count();
    std::printf("depth %d: %d lines, size %d\n", depth, lines, vector.get_size());
    std::printf("build  %.3f s (%.1f ns a line)\n", build_seconds, build_seconds * 1e9 / lines);
    std::printf("update %.3f s (range scan of X and Y over %d elements)\n", update_seconds,
                vector.get_size());
    std::printf("peak memory: %ld KiB before, %ld KiB after the build (+%ld KiB, %.1f bytes a line), %ld KiB "
                "at the end\n",
                peak_before, peak_built, peak_built - peak_before,
                (peak_built - peak_before) * 1024.0 / lines, peak_kilobytes());
    return 0;
}
