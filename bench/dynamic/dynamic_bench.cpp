// Cost of reading iterated maps: in order (one step per element, both dimensions from one step),
// a user formula per step, and the restart that an out-of-order read pays.
#include "Dynamic_Kinds.h"
#include "User_Vector.h"

#include <benchmark/benchmark.h>

namespace {

void read_in_order(TVector& vector, benchmark::State& state) {
    const std::int32_t size = vector.get_size();
    for (auto _ : state) {
        vector.update();
        long double sum = 0;
        for (std::int32_t i = 1; i <= size; ++i) {
            vector.set_dimension(dimension_x);
            sum += vector.get_value(i);
            vector.set_dimension(dimension_y);
            sum += vector.get_value(i);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * size * 3); // three passes: X range, Y range, reading
}

void Henon_InOrder(benchmark::State& state) {
    THenon_Vector vector(static_cast<std::int32_t>(state.range(0)));
    read_in_order(vector, state);
}
BENCHMARK(Henon_InOrder)->Arg(1000)->Arg(100000);

void Lorenz_InOrder(benchmark::State& state) {
    TLorenz_Vector vector(static_cast<std::int32_t>(state.range(0)));
    read_in_order(vector, state);
}
BENCHMARK(Lorenz_InOrder)->Arg(100000);

void User_Formula_InOrder(benchmark::State& state) {
    TUser_Vector vector(1000);
    const std::array<long double, 5> constants = {1.4L, 0.3L, 0, 0, 0};
    vector.assign_formula(dimension_x, "Y+1-A*X^2", constants);
    vector.assign_formula(dimension_y, "B*X", constants);
    vector.set_state(static_cast<std::int32_t>(state.range(0)), {}, constants);
    read_in_order(vector, state);
}
BENCHMARK(User_Formula_InOrder)->Arg(100000);

// Reading element i after element i + 1 restarts from the start: quadratic when done for every i.
void Henon_Backwards(benchmark::State& state) {
    const std::int32_t size = static_cast<std::int32_t>(state.range(0));
    THenon_Vector vector(size);
    vector.set_dimension(dimension_x);
    for (auto _ : state) {
        long double sum = 0;
        for (std::int32_t i = size; i >= 1; --i)
            sum += vector.get_value(i);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(Henon_Backwards)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
