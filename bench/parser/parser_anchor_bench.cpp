// Evaluates the four formulas users iterate most with TParser (80-bit, fault checks) and with
// muParser (double, no fault checks) on the same values, in the same run, and prints the ratio.
// The variables change at every evaluation, as they do when a formula is iterated. A third column
// runs the formula compiled in long double: the cost of its 80-bit library functions and
// conversions alone, which no interpreter of 80-bit arithmetic goes below.
//
// The three run in short alternating batches and each keeps its fastest batch, so that a busy machine
// (which only ever adds time) disturbs the ratio as little as it can.
#include "Parser.h"

#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// The arguments are doubles, as the parser's variables are: 80-bit arguments would be passed through
// memory, and reloading an 80-bit store stalls, which would charge the floor with a cost that is not
// the arithmetic's.
using TCompiled = long double (*)(double a, double b, double x, double y, double z);

struct TFormula {
    const char* ours;
    const char* anchor; // the same formula in muParser's spelling
    TCompiled compiled;
};

using LD = long double;

constexpr TFormula formulas[] = {
    {"1-A*X^2+Y", "1-A*X^2+Y",
     [](double a, double, double x, double y, double) { return 1 - a * (LD(x) * x) + y; }},
    {"X*SIN(Y)+Z^2", "X*sin(Y)+Z^2",
     [](double, double, double x, double y, double z) { return LD(x) * std::sin(LD(y)) + LD(z) * z; }},
    {"SIN(A*Y)-COS(B*X)+X*Y/2", "sin(A*Y)-cos(B*X)+X*Y/2",
     [](double a, double b, double x, double y, double) {
         return std::sin(LD(a) * y) - std::cos(LD(b) * x) + LD(x) * y / 2;
     }},
    {"SQRT(X*X+Y*Y)+EXP(-Z)*A-B", "sqrt(X*X+Y*Y)+exp(-Z)*A-B",
     [](double a, double b, double x, double y, double z) {
         return std::sqrt(LD(x) * x + LD(y) * y) + std::exp(-LD(z)) * a - b;
     }},
};

constexpr int batch = 20'000;
constexpr int batches = 101;

// One batch of iterations of `evaluate(x, y, z)`, with inputs that stay in range whatever it returns;
// nanoseconds per evaluation.
template <class F> double batch_ns(F&& evaluate, double& sink) {
    double x = 0.1, y = 0.2, z = 0.3;
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < batch; ++k) {
        double result = evaluate(x, y, z);
        x = 0.5 * y + 1e-3 * result, y = 0.5 * z + 1e-3 * result, z = 0.5 * x + 1e-3 * result;
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    sink += x;
    return took.count() / batch;
}

} // namespace

int main() {
    double sink = 0;
    std::printf("%-28s %9s %9s %9s %7s %7s\n", "formula", "ours ns", "muParser", "compiled", "ratio", "floor");
    for (const TFormula& formula : formulas) {
        TParser ours;
        ours.set_expression(formula.ours);
        ours.set_variable('A', 1.4);
        ours.set_variable('B', 0.3);
        const int sx = TParser::slot_of('X'), sy = TParser::slot_of('Y'), sz = TParser::slot_of('Z');
        auto run_ours = [&](double x, double y, double z) {
            ours.set_slot(sx, x), ours.set_slot(sy, y), ours.set_slot(sz, z);
            return static_cast<double>(ours.value());
        };

        mu::Parser anchor;
        double a = 1.4, b = 0.3, mx = 0, my = 0, mz = 0;
        anchor.DefineVar("A", &a);
        anchor.DefineVar("B", &b);
        anchor.DefineVar("X", &mx);
        anchor.DefineVar("Y", &my);
        anchor.DefineVar("Z", &mz);
        anchor.SetExpr(formula.anchor);
        auto run_anchor = [&](double x, double y, double z) {
            mx = x, my = y, mz = z;
            return anchor.Eval();
        };

        auto run_compiled = [&](double x, double y, double z) {
            return static_cast<double>(formula.compiled(1.4, 0.3, x, y, z));
        };

        double mine = 1e300, theirs = 1e300, plain = 1e300;
        for (int k = 0; k < batches; ++k) {
            mine = std::min(mine, batch_ns(run_ours, sink));
            theirs = std::min(theirs, batch_ns(run_anchor, sink));
            plain = std::min(plain, batch_ns(run_compiled, sink));
        }
        std::printf("%-28s %9.2f %9.2f %9.2f %7.2f %7.2f\n", formula.ours, mine, theirs, plain, mine / theirs,
                    plain / theirs);
    }
    std::printf("ns: fastest batch per evaluation; ratio: ours / muParser; floor: compiled long double / muParser\n");
    return sink == 12345.678 ? 1 : 0;
}
