/*
 * The fields are parsed into a run description, which works out the exact number of results before
 * the vector is allocated; a second walk over the same positions then fills it. The count and the
 * walk must agree on which positions are skipped, or the fill would miss elements or run past the
 * end.
 */
#include "Number_Generator.h"

#include "Checked.h"
#include "Number_Text.h"
#include "Random.h"

#include <cstdint>
#include <limits>

namespace {

struct TRuns {
    std::int32_t begin, end, skip, increment, iterations;

    // Positions count from 1 in each run, so a skip of 3 leaves out positions 3, 6 and 9. Below 2
    // nothing is skipped: 1 would drop every position and 0 would divide by zero.
    bool counts(std::int64_t position) const { return skip < 2 || position % skip != 0; }

    // Values of one run, skipped positions included. The step past the last value must still fit
    // 32 bits, as it would when the run is walked one value after the other.
    std::int64_t run_length() const {
        if (end < begin) {
            return 0;
        }
        // Needs an increment of at least 1. From 0 to 9 by 4 gives 9 / 4 + 1 = 3 values: 0, 4 and
        // 8. The subtraction is done in 64 bits because the distance between two 32-bit numbers
        // may not fit 32.
        std::int64_t length = (static_cast<std::int64_t>(end) - begin) / increment + 1;
        if (begin + length * increment > std::numeric_limits<std::int32_t>::max())
            throw EIntOverflow(integer_overflow_text);
        return length;
    }

    std::int32_t count() const {
        if (iterations < 1) return 0;
        std::int64_t length = run_length();
        // This is how many multiples of skip lie in 1..length: 10 positions with a skip of 3 lose
        // 3 and keep 7, so two iterations give 14.
        std::int64_t skipped = skip >= 2 ? length / skip : 0;
        return checked_mul<std::int32_t>(checked_narrow<std::int32_t>(length - skipped), iterations);
    }
};

} // namespace

TNoise_Fields noise_fields(TNoise_Mode mode) {
    if (mode == TNoise_Mode::brown) return {"&Mean", "&Standard deviation", true};
    return {"&Low", "&High", mode == TNoise_Mode::white};
}

std::unique_ptr<TData_Vector> generate_numbers(const TNumber_Generator_Fields& fields) {
    TRuns runs{parse_integer(fields.begin), parse_integer(fields.end), parse_integer(fields.skip),
               parse_integer(fields.increment), parse_integer(fields.iterations)};
    // Both noise fields are converted even without noise, so unreadable text in them still raises
    // an error.
    const double low = static_cast<double>(parse_real(fields.low));
    const double high = static_cast<double>(parse_real(fields.high));
    // Must come before the count, which divides by the increment; zero and negative steps become
    // 1.
    if (runs.increment < 1) runs.increment = 1;

    const std::int32_t count = runs.count();
    if (count == 0) return nullptr;
    auto vector = std::make_unique<TData_Vector>(count);
    vector->set_name("Number generated");
    const std::int64_t length = runs.run_length();
    // Runs on across iterations, so the runs lie end to end in the vector.
    std::int32_t element = 0;
    for (std::int32_t run = 0; run < runs.iterations; ++run) {
        for (std::int64_t position = 1; position <= length; ++position) {
            if (!runs.counts(position)) continue;
            long double value = runs.begin + (position - 1) * runs.increment;
            if (fields.noise == TNoise_Mode::white)
                value += random_uniform() * (high - low) + low;
            else if (fields.noise == TNoise_Mode::brown)
                value += random_gaussian(low, high);
            vector->set_value(++element, value);
        }
    }
    return vector;
}
