/*
 * Fills a vector with samples of a sine, a cosine or random numbers. A name becomes a kind by its
 * position in function_names, and the kind later indexes the same table to name the vector, so the
 * table and the enum must keep the same order.
 */
#include "Function_Import.h"

#include "Random.h"
#include "String_Functions.h"

#include <chrono>
#include <cmath>

const std::array<const char*, 3> function_names = {"Sinus", "Cosinus", "Random"};

namespace {

// One "period" as the importer has always drawn it: 6.28 rather than 2 pi.
constexpr long double period = 6.28L;

// The cast keeps the low 32 bits of the tick count, the part that changes fastest.
void reseed_from_clock() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    random_set_state(static_cast<std::uint32_t>(ticks));
}

} // namespace

// The comparison is exact, so "sinus" in lower case finds nothing.
std::optional<TFunction_Kind> find_function_kind(const std::string& name) {
    for (size_t i = 0; i < function_names.size(); ++i)
        if (name == function_names[i]) return static_cast<TFunction_Kind>(i);
    return std::nullopt;
}

std::unique_ptr<TData_Vector> function_vector(TFunction_Kind kind, const std::string& size_field) {
    const std::int32_t size = int_in_range(size_field, 10, 30000, "Vector size");
    auto vector = std::make_unique<TData_Vector>(size);
    vector->set_name(function_names[static_cast<size_t>(kind)]);
    // The step passes through a 48-bit real, kept as a double.
    const double step = static_cast<double>(period / size);
    // Seeded once before the loop, so that all values come from one running sequence.
    if (kind == TFunction_Kind::random) reseed_from_clock();
    for (std::int32_t i = 1; i <= size; ++i) {
        long double x = i * static_cast<long double>(step);
        switch (kind) {
        case TFunction_Kind::sinus:
            vector->set_value(i, std::sin(x));
            break;
        case TFunction_Kind::cosinus:
            vector->set_value(i, std::cos(x));
            break;
        case TFunction_Kind::random:
            vector->set_value(i, random_uniform());
            break;
        }
    }
    return vector;
}
