#pragma once
// One-dimensional generators: series in Y only, made from a size and at most five named parameters.
// A project stores only the parameters, so each kind regenerates exactly the same numbers from them;
// the noise kinds and fBm draw from the program's one random generator, starting from state 0.
#include "Vector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TName_Array = std::array<std::string, 6>;

class T1D_Vector : public TVector {
public:
    explicit T1D_Vector(std::int32_t size);

    void set_defaults() override;
    // Refuses sizes below one with a message and keeps the old size.
    void resize(std::int32_t count) override;
    void compute_range(int dimension) override { standard_range_scan(dimension); }
    void update() override { compute_range(dimension_y); }
    // The common lines, then "name = value" lines up to "[End]", each through set_parameter.
    void read_section(TText_Reader& file) override;
    void write_section(TText_Writer& file) override;
    void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) override;
    // Exact, case-sensitive name among the six entries; "Size" also resizes. An unknown name shows its
    // message and changes nothing. Always true: every one-dimensional kind has named parameters.
    bool set_parameter(const std::string& name, long double value) override;
    // Recomputes a stored series from the parameters; kinds that compute on the fly have none.
    virtual void generate() {}
    // The size the editor's Reset gives.
    virtual std::int32_t reset_size() const { return 1000; }

    // "Size" answers the current size; an unknown name shows its message and answers 0.
    long double get_parameter(const std::string& name);
    const TName_Array& get_parameter_names() const { return parameter_names; }
    const std::array<long double, 6>& get_parameter_values() const { return parameter_values; }
    void set_parameter_values(const std::array<long double, 6>& values) { parameter_values = values; }
    void set_parameter_entry(int index, long double value) {
        parameter_values.at(static_cast<size_t>(index)) = value;
    }
    // How many of entries 1..5 the editor shows.
    int get_visible_parameters() const { return visible_parameters; }

protected:
    // Shows "Index out of range" when index lies outside first..size.
    bool index_in_range(std::int32_t index, std::int32_t first = 1) const;
    // set_defaults of a kind: the base defaults, then its type word (also the name) and parameters.
    void set_kind_defaults(const std::string& kind_word, const TName_Array& names, int visible);

    TName_Array parameter_names;
    std::array<long double, 6> parameter_values{};
    std::int16_t visible_parameters = 0;
};

// Gaussian noise that is drawn afresh while the series is read from element 1 on.
class TGaussian_Noise_Vector : public T1D_Vector {
public:
    using T1D_Vector::T1D_Vector;
    long double get_value(std::int32_t index) override;

protected:
    // The "Seed" parameter never reaches the generator: every series starts from this word.
    std::uint32_t seed_word = 0;
};

class TUniform_Vector : public TGaussian_Noise_Vector {
public:
    explicit TUniform_Vector(std::int32_t size);
    std::unique_ptr<TVector> create_copy() const override { return copy_as<TUniform_Vector>(); }
    void set_defaults() override;
};

class TWhite_Noise_Vector : public TGaussian_Noise_Vector {
public:
    explicit TWhite_Noise_Vector(std::int32_t size);
    std::unique_ptr<TVector> create_copy() const override { return copy_as<TWhite_Noise_Vector>(); }
    void set_defaults() override;
};

// The running sum of Gaussian numbers.
class TBrown_Noise_Vector : public T1D_Vector {
public:
    explicit TBrown_Noise_Vector(std::int32_t size);
    std::unique_ptr<TVector> create_copy() const override { return copy_as<TBrown_Noise_Vector>(); }
    void set_defaults() override;
    long double get_value(std::int32_t index) override;

private:
    long double running_sum = 0;
    std::uint32_t seed_word = 0;
};

// Fractional Brownian motion by interpolation with added detail at successively finer resolutions.
// The series has indexes 0..size and is kept in single precision.
class TFBM_Vector : public T1D_Vector {
public:
    explicit TFBM_Vector(std::int32_t size);
    std::unique_ptr<TVector> create_copy() const override { return copy_as<TFBM_Vector>(); }
    void set_defaults() override;
    // Also resizes the series to 0..count, keeping its elements.
    void resize(std::int32_t count) override;
    long double get_value(std::int32_t index) override;
    void read_section(TText_Reader& file) override;
    void generate() override;

private:
    // Levels read the element just past the previous level's points, so elements left by an earlier
    // run take part in the next one: the series is never cleared between runs.
    std::vector<float> series;
    std::uint32_t seed_word = 0;
};

// The logistic map x = Start * x * (1 - x) from x = a.
class TBif_Vector : public T1D_Vector {
public:
    explicit TBif_Vector(std::int32_t size);
    std::unique_ptr<TVector> create_copy() const override { return copy_as<TBif_Vector>(); }
    void set_defaults() override;
    long double get_value(std::int32_t index) override;

private:
    long double x = 0;
};

// 1, 1, 2, 3, 5, ... in 32-bit signed terms; reading element 46 overflows.
class T1D_Fibonacci_Vector : public T1D_Vector {
public:
    explicit T1D_Fibonacci_Vector(std::int32_t size);
    std::unique_ptr<TVector> create_copy() const override { return copy_as<T1D_Fibonacci_Vector>(); }
    void set_defaults() override;
    // Its 46th term no longer fits, so 1000 elements could never be generated.
    std::int32_t reset_size() const override { return 32; }
    long double get_value(std::int32_t index) override;

private:
    std::int32_t p = 1;
    std::int32_t q = 0;
};
