// The anchor of the image command: the Mandelbrot set's level set over the command's default area at
// 1920 x 1080, long double, one thread per core taking columns in turn; prints the sum of the counts.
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
    for (int j = 0; j < height; ++j) {
        const long double y = j * y_step - 1.5L;
        long double zx = 0, zy = 0, x2 = 0, y2 = 0;
        unsigned n = 0;
        while (n < 255 && x2 + y2 < 100000) {
            zy = 2 * zx * zy + y;
            zx = x2 - y2 + x;
            x2 = zx * zx;
            y2 = zy * zy;
            ++n;
        }
        total += n;
    }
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
