#pragma once
// A vector of given numbers in Y (and optionally X), so that generation can be driven by exact series.
#include "Vector.h"

#include <initializer_list>
#include <vector>

class TLiteral_Vector : public TVector {
  public:
    TLiteral_Vector(const std::string& vector_name, std::vector<long double> numbers)
        : TVector(static_cast<std::int32_t>(numbers.size())), values(std::move(numbers)) {
        name = vector_name;
        type_word = "Literal";
        dimensions[dimension_y] = true;
        update();
    }

    std::unique_ptr<TVector> create_copy() const override {
        auto copy = std::make_unique<TLiteral_Vector>(name, values);
        copy->x_values = x_values;
        copy_common_to(*copy);
        return copy;
    }
    void enable_dimension(int d) { dimensions[d] = true; }
    void set_defaults() override {}
    long double get_value(std::int32_t index) override {
        const auto& numbers = current_dimension == dimension_x && !x_values.empty() ? x_values : values;
        return numbers.at(static_cast<size_t>(index - 1));
    }
    void compute_range(int dimension) override { standard_range_scan(dimension); }
    void update() override {
        if (!x_values.empty()) compute_range(dimension_x);
        compute_range(dimension_y);
    }
    // Gives the vector an X dimension with its own numbers (as many as Y has).
    void set_x_values(std::vector<long double> numbers) {
        x_values = std::move(numbers);
        dimensions[dimension_x] = true;
        update();
    }
    void draw(TCanvas&, TColor, int, int, int, int) override {}

    std::vector<long double> values;
    std::vector<long double> x_values;
};

// 0, 1, ..., count - 1.
inline std::vector<long double> series(int count) {
    std::vector<long double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i);
    return values;
}
