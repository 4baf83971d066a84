// Cost of one evaluation of formulas of the kind users iterate: a few operations, a function call,
// the previous point as variables.
#include "Parser.h"

#include <benchmark/benchmark.h>

namespace {

void evaluate(benchmark::State& state, const char* formula) {
    TParser parser;
    parser.set_expression(formula);
    parser.set_variable('A', 1.4);
    parser.set_variable('B', 0.3);
    double x = 0.1, y = 0.2;
    for (auto _ : state) {
        parser.set_variable('X', x);
        parser.set_variable('Y', y);
        long double result = parser.value();
        benchmark::DoNotOptimize(result);
        // Keep the iteration bounded so the values stay in range.
        x = y * 0.5;
        y = static_cast<double>(result) * 0.001;
    }
}

BENCHMARK_CAPTURE(evaluate, henon_like, "1-A*X^2+Y");
BENCHMARK_CAPTURE(evaluate, trigonometric, "SIN(A*Y)-COS(B*X)+X*Y/2");
BENCHMARK_CAPTURE(evaluate, integer_ops, "(X*1000)MOD7+(Y*1000)DIV3+MAX(X,Y)");

void parse(benchmark::State& state) {
    TParser parser;
    for (auto _ : state)
        parser.set_expression("SIN(A*Y)-COS(B*X)+X*Y/2");
}
BENCHMARK(parse);

} // namespace
