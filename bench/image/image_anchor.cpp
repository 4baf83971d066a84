// The anchor of the image command: the Mandelbrot set's level set over the command's default area at
// 1920 x 1080, long double, one thread per core taking columns in turn; prints the sum of the counts.
#include "../complex/Plain_Escape.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

unsigned column_sum(int i) {
    const long double x_step = 4.0L / width, y_step = 3.0L / height;
    const long double x = i * x_step - 2.5L;
    unsigned total = 0;
    for (int j = 0; j < height; ++j)
        total += plain_mandelbrot_count(x, j * y_step - 1.5L);
    return total;
}

} // namespace

int main() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::atomic<int> next{0};
    std::vector<unsigned> sums(cores, 0);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < cores; ++t)
        threads.emplace_back([&, t] {
            for (int i = next++; i < width; i = next++)
                sums[t] += column_sum(i);
        });
    unsigned long long total = 0;
    for (unsigned t = 0; t < cores; ++t) {
        threads[t].join();
        total += sums[t];
    }
    std::printf("%llu\n", total);
    return 0;
}
