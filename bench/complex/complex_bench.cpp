// Renders complex maps through draw into a pixel canvas at 1920 x 1080, on one thread and on every
// core (the calling thread painting every column, and "direct": the workers writing their columns into
// a canvas that takes them, as the plotter's does), and compares the one-thread time with a plain
// escape-time loop over the same grid.
//   complex_bench [repetitions [CASE]]      (best of the repetitions, default 3; only the cases whose
//                                            name begins with CASE)
#include "Colors.h"
#include "Complex_Map_Kinds.h"
#include "Plain_Escape.h"
#include "Work_Pool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The canvases, the grid steps and the baseline loops all take their size from these two, so the
// compared times cover the same 2,073,600 points.
constexpr int width = 1920;
constexpr int height = 1080;

using Clock = std::chrono::steady_clock;

// Keeps the shortest run, in milliseconds, because other load on the machine can only lengthen a
// run. With no repetitions it would return the start value 1e300; main passes at least 1.
double best_ms(int repetitions, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// Each baseline stores its sum here. Since a volatile write must be carried out, the compiler
// cannot drop the loops as having no effect.
volatile long double sink;

// The grid of draw: W' = width, H' = height over the map's area.
struct TGrid {
    // Point i lies at i * x_step + x_min. The step is the extent divided by the number of pixels,
    // so the last column, 1919, stops one step short of x_max.
    long double x_min, y_min, x_step, y_step;
};

TGrid grid_of(const TVector_Complex_Map& map) {
    const long double x_min = map.get_parameter(parameter_x_min), y_min = map.get_parameter(parameter_y_min);
    return {x_min, y_min, (map.get_parameter(parameter_x_max) - x_min) / width,
            (map.get_parameter(parameter_y_max) - y_min) / height};
}

// Baselines: the textbook loops, nothing around them but a sum.
void plain_mandelbrot(const TGrid& g) {
    long double total = 0;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
            total += plain_mandelbrot_count(i * g.x_step + g.x_min, j * g.y_step + g.y_min);
    sink = total;
}

// Iterates z = z * z + i from each grid point. Starting at 10, the squared radius is 10001 after
// one round and far beyond 100000 after two, so the count is 2; starting at 0, z stays bounded and
// the count reaches 255.
void plain_julia(const TGrid& g) {
    long double total = 0;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            long double zx = i * g.x_step + g.x_min, zy = j * g.y_step + g.y_min, r2 = 0;
            unsigned n = 0;
            while (n < 255 && r2 < 100000) {
                // The new real part waits in t because the imaginary part below still needs the
                // old zx.
                const long double t = zx * zx - zy * zy;
                zy = 2 * zx * zy + 1;
                zx = t;
                r2 = zx * zx + zy * zy;
                ++n;
            }
            total += n;
        }
    sink = total;
}

// With c the grid point, each round computes d = sin z + exp z - z and then z = c * d / cos z +
// exp z, written out in real and imaginary parts. It counts rounds while the size of d stays below
// 4.
void plain_newton(const TGrid& g) {
    long double total = 0;
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j) {
            const long double x = i * g.x_step + g.x_min, y = j * g.y_step + g.y_min;
            // Because d starts as the point itself, a point at distance 4 or more from the origin
            // counts 0 and costs no round.
            long double zr = x, zi = y, dr = x, di = y;
            const long double cr = x, ci = y;
            unsigned n = 0;
            // Values that have overflowed to infinity or NaN fail this comparison too, so such a
            // point ends here.
            while (n < 255 && std::hypot(dr, di) < 4) {
                const long double m = std::exp(zr);
                const long double er = m * std::cos(zi), ei = m * std::sin(zi);
                // The complex sine splits into sin a cosh b and cos a sinh b; er and ei, the parts
                // of exp z, are used again for the new z.
                dr = std::sin(zr) * std::cosh(zi) + er - zr;
                di = std::cos(zr) * std::sinh(zi) + ei - zi;
                const long double kr = std::cos(zr) * std::cosh(zi), ki = -std::sin(zr) * std::sinh(zi);
                const long double q = kr * kr + ki * ki;
                // Complex division: d times the conjugate of cos z, over q, its squared size.
                const long double qr = (dr * kr + di * ki) / q, qi = (di * kr - dr * ki) / q;
                zr = cr * qr - ci * qi + er;
                zi = cr * qi + ci * qr + ei;
                ++n;
            }
            total += n;
        }
    sink = total;
}

// The plotter's kind of canvas: the map's workers write their finished columns into it themselves.
class TDirect_Canvas : public TPixel_Canvas {
public:
    using TPixel_Canvas::TPixel_Canvas;
    // This answer is the sole difference from TPixel_Canvas, so the direct column can be compared
    // with the all-cores one.
    bool takes_concurrent_columns() const override { return true; }
};

struct TCase {
    const char* name;
    // A factory rather than a map, so that a case left out by the name filter is never
    // constructed.
    std::function<std::unique_ptr<TVector_Complex_Map>()> make;
    int method;
    // Null where there is no textbook loop to compare with; baseline_name is then not read.
    void (*baseline)(const TGrid&);
    const char* baseline_name;
};

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 from atoi, which is raised to 1.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string only = argc > 2 ? argv[2] : "";
    // Serves the heading and the per-core figures; it does not set how many threads draw.
    const unsigned cores = TWork_Pool::shared().size();
    const TCase cases[] = {
        {"Mandelbrot level set", [] { return std::make_unique<TMandelbrot_Vector>(1); }, 0, plain_mandelbrot,
         "plain Mandelbrot"},
        {"Mandelbrot potential", [] { return std::make_unique<TMandelbrot_Vector>(1); }, 1, plain_mandelbrot,
         "plain Mandelbrot"},
        {"Mandelbrot distance", [] { return std::make_unique<TMandelbrot_Vector>(1); }, 2, plain_mandelbrot,
         "plain Mandelbrot"},
        {"Newton (default)", [] { return std::make_unique<TNewton_Vector>(1); }, 0, plain_newton,
         "plain Newton"},
        {"Julia (default)", [] { return std::make_unique<TJulia_Vector>(1); }, 0, plain_julia, "plain Julia"},
        {"Barnsley 1 (default)", [] { return std::make_unique<TBarnsley1_Vector>(1); }, 0, nullptr, nullptr},
        {"Barnsley 2 (default)", [] { return std::make_unique<TBarnsley2_Vector>(1); }, 0, nullptr, nullptr},
        {"Multi mandel (default)", [] { return std::make_unique<TCardioid_Vector>(1); }, 0, nullptr, nullptr},
        {"Fibonacci (default)", [] { return std::make_unique<TFibonacci_Vector>(1); }, 0, nullptr, nullptr},
        {"Lambda (default)", [] { return std::make_unique<TLambda_Vector>(1); }, 0, nullptr, nullptr},
        {"Spider (default)", [] { return std::make_unique<TSpider_Vector>(1); }, 0, nullptr, nullptr},
        {"Sterling (default)", [] { return std::make_unique<TSterling_Vector>(1); }, 0, nullptr, nullptr},
    };
    std::printf("%d x %d points through draw into a pixel canvas, best of %d; %u cores\n", width, height,
                repetitions, cores);
    std::printf("%-22s %10s %12s %10s %12s %8s %8s %10s %8s %8s %10s  %s\n", "case", "1 thread", "points/s",
                "all cores", "points/s", "speed-up", "per core", "direct", "speed-up", "per core", "baseline",
                "1 thread / baseline");
    const double points = static_cast<double>(width) * height;
    for (const TCase& c : cases) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix, with regard to case: "Mandel" picks the three Mandelbrot rows but not "Multi
        // mandel". An empty filter matches every name.
        if (std::string(c.name).rfind(only, 0) != 0) continue;
        auto map = c.make();
        // The method is set first so that update already runs with it.
        map->set_parameter("Method", c.method);
        map->update();
        TPixel_Canvas canvas(width, height);
        map->set_evaluation_threads(1);
        const double one = best_ms(repetitions, [&] { map->draw(canvas, clRed, 0, 0, width, height); });
        // The setting 0 stays in force for the direct run below, so both use every core.
        map->set_evaluation_threads(0);
        const double all = best_ms(repetitions, [&] { map->draw(canvas, clRed, 0, 0, width, height); });
        TDirect_Canvas direct_canvas(width, height);
        const double direct =
            best_ms(repetitions, [&] { map->draw(direct_canvas, clRed, 0, 0, width, height); });
        // With 800 ms on one thread, 100 ms on all and 16 cores, the speed-up is 8 and the
        // per-core figure 0.5.
        const double speed_up = one / all, direct_speed_up = one / direct;
        std::printf("%-22s %8.1fms %12.3g %8.1fms %12.3g %8.2f %8.2f %8.1fms %8.2f %8.2f", c.name, one,
                    points / one * 1000, all, points / all * 1000, speed_up, speed_up / cores, direct,
                    direct_speed_up, direct_speed_up / cores);
        if (c.baseline) {
            // Reads the area from the map just drawn, so the baseline visits the same points. A
            // ratio above 1 means draw is slower than the plain loop: 750 ms against 500 ms prints
            // 1.500.
            const TGrid grid = grid_of(*map);
            const double plain = best_ms(repetitions, [&] { c.baseline(grid); });
            std::printf(" %8.1fms  %.3f (%s)", plain, one / plain, c.baseline_name);
        }
        // The line is ended only here, so that rows with and without a baseline share the print
        // above.
        std::printf("\n");
    }
    return 0;
}
