/*
 * Checks that complex maps evaluated by several threads give the same result as on one thread.
 * Each comparison configures its maps alike, drives them through scanning and drawing under a
 * recording interface, and compares bounds, pixels, messages and the state of the random
 * generator. That generator is shared state, so it is reseeded before each measured run. The later
 * tests draw one map from inside another's drawing and exercise the pool and its loops directly.
 */
#include "Complex_Map_Kinds.h"
#include "Random.h"
#include "User_Interface.h"
#include "Work_Pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Map = TVector_Complex_Map;

// Hands out factories instead of maps, because a run changes its map: calling one factory twice
// gives two independent maps of the same kind to compare.
std::vector<std::function<std::unique_ptr<Map>()>> makers() {
    return {
        [] { return std::make_unique<TMandelbrot_Vector>(1); },
        [] { return std::make_unique<TJulia_Vector>(1); },
        [] { return std::make_unique<TBarnsley1_Vector>(1); },
        [] { return std::make_unique<TBarnsley2_Vector>(1); },
        [] { return std::make_unique<TCardioid_Vector>(1); },
        [] { return std::make_unique<TFibonacci_Vector>(1); },
        [] { return std::make_unique<TLambda_Vector>(1); },
        [] { return std::make_unique<TNewton_Vector>(1); },
        [] { return std::make_unique<TSpider_Vector>(1); },
        [] { return std::make_unique<TSterling_Vector>(1); },
    };
}

// What one run of update and draw leaves behind.
struct TRun {
    std::string error;
    long double low = 0, high = 0;
    std::vector<TColor> pixels;
    std::vector<std::string> messages;
    int breaths = 0;
    std::uint32_t random_after = 0;

    // The defaulted comparison takes in every field, so two equal runs must also leave the random
    // generator in the same state.
    bool operator==(const TRun&) const = default;
};

// The interface and the seed are set before update, so messages, breaths and random numbers cover
// scan and drawing together. An Exception from the scan is kept as text and the drawing still goes
// ahead, which lets a failed scan be compared too.
TRun run(Map& map, unsigned threads, int width, int height) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    random_set_state(2024);
    TRun result;
    map.set_evaluation_threads(threads);
    try {
        map.update();
    } catch (const Exception& error) {
        result.error = std::string(error.class_name()) + ": " + error.what();
    }
    result.low = map.own_min(dimension_z);
    result.high = map.own_max(dimension_z);
    TPixel_Canvas canvas(width, height, 0x010203);
    map.draw(canvas, clRed, 0, 0, width, height);
    result.pixels = canvas.pixels();
    result.messages = ui.messages;
    result.breaths = ui.process_events_calls;
    result.random_after = random_state();
    return result;
}

void configure(Map& map, int method, int initialization, int columns, int rows) {
    TParameter_Block block = map.get_parameters();
    block[parameter_x_size] = columns;
    block[parameter_y_size] = rows;
    block[parameter_method] = method;
    // A negative value keeps the map's own initialization.
    if (initialization >= 0) block[parameter_initialization] = initialization;
    map.apply_parameters(block);
}

TEST(Complex_Parallel, EveryKindAndMethodGivesTheSequentialResult) {
    for (const auto& make : makers())
        for (int method = 0; method <= 2; ++method) {
            auto sequential = make();
            auto parallel = make();
            SCOPED_TRACE(sequential->get_type_word() + " method " + std::to_string(method));
            configure(*sequential, method, -1, 61, 43);
            configure(*parallel, method, -1, 61, 43);
            const TRun one = run(*sequential, 1, 70, 37);
            const TRun all = run(*parallel, 0, 70, 37);
            EXPECT_EQ(one.error, all.error);
            EXPECT_EQ(one.low, all.low);
            EXPECT_EQ(one.high, all.high);
            // Guards against an empty comparison: two maps whose bounds had both collapsed to one
            // value would also agree with each other.
            EXPECT_LT(one.low, one.high);
            EXPECT_TRUE(one.pixels == all.pixels);
            EXPECT_EQ(one.messages, all.messages);
            // One breath for each of the 70 canvas columns, whatever the thread count; the
            // 61-column scan in update adds none.
            EXPECT_EQ(one.breaths, 70);
            EXPECT_EQ(all.breaths, 70);
        }
}

// The plotter's kind of canvas: workers put their finished columns on it themselves, in runs.
class TDirect_Canvas : public TPixel_Canvas {
public:
    using TPixel_Canvas::TPixel_Canvas;
    bool takes_concurrent_columns() const override { return true; }
};

// One map serves both drawings: run leaves its scanned bounds behind, and the second drawing uses
// them without another update. The seed is set right before that drawing, while in run the scan
// comes in between, so a random initialization would give the two pictures different numbers.
TEST(Complex_Parallel, ACanvasTakingColumnsFromTheWorkersGetsTheSequentialPicture) {
    for (const auto& make : makers())
        for (int width : {5, 70, 333}) {
            auto map = make();
            SCOPED_TRACE(map->get_type_word() + " width " + std::to_string(width));
            configure(*map, 0, -1, 61, 43);
            const TRun one = run(*map, 1, width, 37);
            TRecording_User_Interface ui;
            TScoped_User_Interface scope(ui);
            random_set_state(2024);
            map->set_evaluation_threads(0);
            TDirect_Canvas canvas(width, 37, 0x010203);
            map->draw(canvas, clRed, 0, 0, width, 37);
            EXPECT_TRUE(canvas.pixels() == one.pixels);
        }
}

TEST(Complex_Parallel, RandomInitializationKeepsTheGeneratorsStream) {
    for (const auto& make : makers()) {
        auto sequential = make();
        auto parallel = make();
        SCOPED_TRACE(sequential->get_type_word());
        configure(*sequential, 1, 2, 40, 30);
        configure(*parallel, 1, 2, 40, 30);
        const TRun one = run(*sequential, 1, 45, 35);
        const TRun all = run(*parallel, 0, 45, 35);
        // Compares whole runs, so besides equal pictures the parallel run must use up exactly as
        // many random numbers as the sequential one.
        EXPECT_TRUE(one == all);
    }
    // One point first, then the scan's 40 x 30 and the drawing's 45 x 35: two numbers each.
    auto lambda = std::make_unique<TLambda_Vector>(1);
    configure(*lambda, 0, 2, 40, 30);
    const TRun all = run(*lambda, 0, 45, 35);
    random_set_state(2024);
    // That makes 2 * (1 + 1200 + 1575) = 5552 calls. The count starts at the seed set inside run,
    // so numbers drawn earlier by configure do not matter.
    for (int k = 0; k < 2 * (1 + 40 * 30 + 45 * 35); ++k)
        random_uniform();
    EXPECT_EQ(all.random_after, random_state());
}

TEST(Complex_Parallel, AFailingScanStopsWhereTheSequentialOneStops) {
    // Sterling meets its pole at (0, 0), grid point (16, 12); the scan reports it once and keeps the
    // bounds it had found before.
    auto sequential = std::make_unique<TSterling_Vector>(1);
    auto parallel = std::make_unique<TSterling_Vector>(1);
    // The casts give both list elements the same pointer type, without which the braced list could
    // not be deduced.
    for (Map* map : {static_cast<Map*>(sequential.get()), static_cast<Map*>(parallel.get())}) {
        TParameter_Block block = map->get_parameters();
        // The ranges make the steps exact in binary: 4 / 32 and 3 / 24 are both 0.125, so -2 + 16
        // * 0.125 and -1.5 + 12 * 0.125 are exactly 0. On the 64 x 48 canvas the step is 0.0625
        // and pixel (32, 24) meets the same point.
        block[parameter_x_min] = -2;
        block[parameter_x_max] = 2;
        block[parameter_y_min] = -1.5L;
        block[parameter_y_max] = 1.5L;
        block[parameter_x_size] = 32;
        block[parameter_y_size] = 24;
        TRecording_User_Interface ui;
        TScoped_User_Interface scope(ui);
        // The new parameters stay in the map although the call throws: the runs below meet the
        // same pole again. The local interface keeps this first report out of their messages.
        EXPECT_THROW(map->apply_parameters(block), EZeroDivide);
    }
    const TRun one = run(*sequential, 1, 64, 48);
    const TRun all = run(*parallel, 0, 64, 48);
    EXPECT_EQ(one.error, "EZeroDivide: Floating point division by zero");
    EXPECT_TRUE(one == all);
    // One message from the scan, one from the black pixel (32, 24) of the drawing.
    EXPECT_EQ(one.messages, (std::vector<std::string>{"0 0 Floating point division by zero",
                                                      "0 0 Floating point division by zero"}));
    // Pixels are stored row by row, so the index is y * width + x = 24 * 64 + 32 = 1568.
    EXPECT_EQ(one.pixels[24 * 64 + 32], clBlack);
}

// A repaint during a preview's breath draws another map while the first one holds the workers.
struct TRepainting_Interface : TRecording_User_Interface {
    Map* other = nullptr;
    int repaints = 0;
    void process_events() override {
        TRecording_User_Interface::process_events();
        if (!other || repaints >= 3) return;
        // Must be counted before drawing. The inner drawing breathes through this same interface
        // and comes back here, so the repaints nest in each other until the limit of three stops
        // them.
        ++repaints;
        TPixel_Canvas canvas(50, 40);
        other->draw(canvas, clRed, 0, 0, 50, 40);
    }
};

TEST(Complex_Parallel, ADrawingInsideADrawingFinishes) {
    TMandelbrot_Vector outer(1);
    TJulia_Vector inner(1);
    outer.update();
    inner.update();
    TRepainting_Interface ui;
    ui.other = &inner;
    TScoped_User_Interface scope(ui);
    TPixel_Canvas canvas(200, 150);
    outer.draw(canvas, clRed, 0, 0, 200, 150);
    EXPECT_EQ(ui.repaints, 3);
    // 200 columns of the outer drawing, 3 × 50 of the inner ones.
    EXPECT_EQ(ui.process_events_calls, 200 + 150);

    // The reference picture comes from a fresh map on one thread with an interface that never
    // repaints; the interrupted drawing must match it pixel for pixel.
    TMandelbrot_Vector alone(1);
    alone.update();
    alone.set_evaluation_threads(1);
    TRecording_User_Interface quiet;
    TScoped_User_Interface quiet_scope(quiet);
    TPixel_Canvas expected(200, 150);
    alone.draw(expected, clRed, 0, 0, 200, 150);
    EXPECT_TRUE(canvas.pixels() == expected.pixels());
}

TEST(Work_Pool, EveryIndexRunsOnceAndCanBeAwaitedInOrder) {
    TWork_Pool pool(4);
    std::vector<std::atomic<int>> runs(500);
    std::vector<std::thread::id> where(500);
    // The loop is declared after the vectors its body writes to, so it is destroyed before them.
    // Each index writes only its own slot.
    TParallel_Loop loop(pool, 500, 4, [&](int k) {
        runs[k]++;
        where[k] = std::this_thread::get_id();
    });
    for (int k = 0; k < 500; ++k) {
        // Once this returns, index k must have run already, even while later ones are still under
        // way.
        loop.wait_for(k);
        ASSERT_EQ(runs[k].load(), 1) << k;
    }
    loop.finish();
    // Counts again after the end, since a second run of an index could have come after its own
    // wait.
    for (const auto& r : runs)
        EXPECT_EQ(r.load(), 1);
}

TEST(Work_Pool, TheCallerHelpsAndACancelledLoopStops) {
    TWork_Pool pool(2);
    std::atomic<int> total{0};
    {
        TParallel_Loop loop(pool, 1000, 2, [&](int k) { total += k; });
        loop.help_and_finish();
    }
    // The sum of 0 to 999 is 499500; an index above 0 that was left out or run twice would change
    // it.
    EXPECT_EQ(total.load(), 999 * 1000 / 2);

    std::atomic<int> started{0};
    {
        TParallel_Loop loop(pool, 100000, 2, [&](int) {
            ++started;
            // The sleeps alone add up to 5 seconds of work over 100000 indices, so cancel comes
            // long before the loop could run out.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        });
        loop.cancel();
    }
    EXPECT_LT(started.load(), 100000);
}

} // namespace
