#pragma once
// An escape-time fractal sampled on a grid of the complex plane. Nothing but the twelve parameters is
// kept: every element is computed again whenever it is read, and a project file stores only the
// parameters. The kinds supply the three estimation methods of one point; grid, range, drawing,
// zooming and the section are written once here. update and draw evaluate the grid on every core and
// combine the values in the grid's order, so they give exactly what one thread would.
#include "Complex.h"
#include "Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using TParameter_Block = std::array<long double, 12>;

// Indexes of the parameter block.
enum TMap_Parameter : int {
    parameter_x_min = 0,
    parameter_x_max = 1,
    parameter_x_size = 2,
    parameter_y_min = 3,
    parameter_y_max = 4,
    parameter_y_size = 5,
    parameter_iterations = 6,
    parameter_method = 7,
    parameter_initialization = 8,
    parameter_a = 9,
    parameter_b = 10,
    parameter_c = 11,
};

// The names of the block's entries: project-file keys and set_parameter's names (case-sensitive).
extern const std::array<const char*, 12> map_parameter_names;

// Estimation methods and initializations.
constexpr int method_level_set = 0;
constexpr int method_continuous_potential = 1;
constexpr int method_distance_estimator = 2;
constexpr int initialization_mandelbrot = 0;
constexpr int initialization_julia = 1;
constexpr int initialization_random = 2;

// The points of one grid column: escape counts when the method gives whole numbers below 256 (they
// colour through a table), else the values.
struct TMap_Column {
    bool counted = false;
    std::vector<std::uint8_t> counts;
    std::vector<long double> values;
    long double at(size_t j) const { return counted ? counts[j] : values[j]; }
};

// The area after a zoom: what the plotter shows.
struct TMap_Area {
    long double x_min, y_min, x_max, y_max;
};

class TVector_Complex_Map : public TVector {
public:
    explicit TVector_Complex_Map(std::int32_t size) : TVector(size) {}

    void set_defaults() override;
    // To the nearest square grid: 1000 gives 32 x 32.
    void resize(std::int32_t count) override;
    void set_value(std::int32_t, long double) override {}
    // Grid point (i, j) for 0 <= i <= W, 0 <= j <= H.
    long double get_xy(std::int32_t i, std::int32_t j) override;
    // Element k is grid point (k mod W, k div W).
    long double get_value(std::int32_t k) override;
    void compute_range(int dimension) override;
    void update() override;
    void read_section(TText_Reader& file) override;
    void write_section(TText_Writer& file) override;
    // Pixel (i, j) of the canvas, counted from its origin, shows grid point (i, j) of a grid of
    // (right - left) x (bottom - top) points over the same area; a point that fails is black.
    void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) override;
    bool can_zoom() const override { return true; }
    std::array<long double, 4> zoom(long double left, long double top, long double right,
                                    long double bottom) override;

    // The estimation methods of one point (x, y). A floating-point fault ends them with EZeroDivide,
    // EOverflow or EInvalidOp; a limit outside 0..255 with ERangeError.
    long double level_set(long double x, long double y) const;
    long double continuous_potential(long double x, long double y) const;
    long double distance_estimator(long double x, long double y) const;

    void set_grid(std::int32_t columns, std::int32_t rows);
    // Stores one entry by name and keeps the method and initialization in step; nothing else (not the
    // steps, not the size). An unknown name is reported and changes nothing. Always true.
    bool set_parameter(const std::string& name, long double value) override;
    long double get_parameter(int index) const { return parameter_values[static_cast<size_t>(index)]; }
    const TParameter_Block& get_parameters() const { return parameter_values; }
    // What the editor's OK does: take the block, rebuild the grid from its sizes, rescan the range.
    void apply_parameters(const TParameter_Block& block);
    // Both parts uniform in [min(p, q), min(p, q) + |p - q|), from the shared generator.
    TComplex random_constant(long double p, long double q) const;
    // Narrows the area to the fractions given (0 = left or first row, 1 = right or last row) and
    // rescans the range; returns the new corners.
    TMap_Area zoom_area(long double fx1, long double fy1, long double fx2, long double fy2);

    // Iterations typed into the editor: anything not >= 0 becomes 0, anything above 255 becomes 255.
    static void clamp_iterations(TParameter_Block& block);
    // The editor's preview: draw with the working block, report an error with its message, then stop
    // the preview and return to the saved block (with a new range scan).
    void run_preview(TCanvas& canvas, const TParameter_Block& working, const TParameter_Block& saved);

    int get_estimator() const { return estimator; }
    int get_initialization() const { return initialization; }
    std::int16_t get_visible_parameters() const { return visible_parameters; }
    long double get_x_step() const { return x_step; }
    long double get_y_step() const { return y_step; }
    // W and H: the grid sizes rounded.
    std::int32_t columns() const;
    std::int32_t rows() const;

    // Threads that update and draw use: 0 = one per core, 1 = the calling thread alone.
    void set_evaluation_threads(unsigned threads) { evaluation_threads = threads; }
    unsigned get_evaluation_threads() const { return evaluation_threads; }

protected:
    virtual long double compute_level_set(long double x, long double y) const = 0;
    virtual long double compute_continuous_potential(long double x, long double y) const = 0;
    virtual long double compute_distance_estimator(long double x, long double y) const = 0;
    // Whether the kind picks its constant by the initialization (Mandelbrot, Julia and Sterling do not).
    virtual bool chooses_constant() const = 0;
    // Whether a point's evaluation may show a message: such a kind is never evaluated twice.
    virtual bool reports_from_points() const = 0;
    // Column i's first `count` points by the selected method, faults left in the flags.
    virtual void compute_column(std::int32_t i, std::int32_t count, TMap_Column& column) const = 0;
    // compute_column for a kind's three methods, which it passes as callables so that they inline.
    template <class Level, class Potential, class Distance>
    void fill_column(std::int32_t i, std::int32_t count, TMap_Column& column, Level level,
                     Potential potential, Distance distance) const {
        column.counted = false;
        column.values.resize(static_cast<size_t>(count));
        long double* values = column.values.data();
        const long double x = point_x(i);
        auto each_point = [&](auto method) {
            for (std::int32_t j = 0; j < count; ++j)
                values[j] = method(x, point_y(j));
        };
        switch (estimator) {
        case method_level_set:
            return each_point(level);
        case method_continuous_potential:
            return each_point(potential);
        case method_distance_estimator:
            return each_point(distance);
        default:
            return each_point([](long double, long double) { return 0.0L; });
        }
    }
    // compute_column for a level set that counts steps.
    template <class Count>
    void fill_counts(std::int32_t i, std::int32_t count, TMap_Column& column, Count escape_count) const {
        column.counted = true;
        column.counts.resize(static_cast<size_t>(count));
        const long double x = point_x(i);
        for (std::int32_t j = 0; j < count; ++j)
            column.counts[static_cast<size_t>(j)] = escape_count(x, point_y(j));
    }
    long double point_x(std::int32_t i) const { return i * x_step + parameter_values[parameter_x_min]; }
    long double point_y(std::int32_t j) const { return j * y_step + parameter_values[parameter_y_min]; }
    // Whether an evaluation draws from the shared random generator: such a map is evaluated on the
    // calling thread in the grid's order so that it keeps the generator's exact stream.
    bool draws_random_numbers() const {
        return chooses_constant() && initialization == initialization_random;
    }

    struct TKind_Defaults {
        const char* type_word;
        long double x_min, x_max, y_min, y_max;
        long double a, b;
        std::int16_t visible_parameters;
        int initialization;
    };
    // The second half of every kind's set_defaults, after this class's.
    void apply_kind_defaults(const TKind_Defaults& defaults);

    // The limit N of the estimation frame.
    std::uint8_t iteration_limit() const;
    long double a() const { return parameter_values[parameter_a]; }
    long double b() const { return parameter_values[parameter_b]; }
    // c as the initialization chooses it: the point, (a, b) or a random constant from a and b.
    TComplex initial_constant(long double x, long double y) const;
    // Shows a message from an evaluation; during a parallel evaluation it is held back and shown by
    // the calling thread at the point's place in the grid's order.
    static void report(const std::string& text);
    // Raises the floating-point fault of the calling thread since the evaluation began, if any.
    static void raise_faults();

    template <class Kind> std::unique_ptr<TVector> copy_map_as() const {
        auto copy = copy_as<Kind>();
        copy_map_state_to(static_cast<TVector_Complex_Map&>(*copy));
        return copy;
    }

    TParameter_Block parameter_values{};
    int estimator = method_level_set;
    int initialization = initialization_julia;
    std::int16_t visible_parameters = 0;
    long double x_step = 0;
    long double y_step = 0;

private:
    void copy_map_state_to(TVector_Complex_Map& copy) const;
    void bring_methods_into_step();
    void recompute_steps(std::int32_t columns, std::int32_t rows);
    // Grid point (i, j) without the bounds check, its faults raised as errors.
    long double evaluate_point(std::int32_t i, std::int32_t j) const;
    // Column i's first `count` points, when none of them fails; false when one does or might, and then
    // `column` means nothing: evaluate_point gives each point with its own error.
    bool evaluate_column(std::int32_t i, std::int32_t count, TMap_Column& column) const;
    bool evaluates_whole_columns() const;
    long double evaluate(long double x, long double y) const;
    bool evaluates_in_parallel() const;
    unsigned worker_count() const;
    void draw_in_parallel(TCanvas& canvas, std::int32_t width, std::int32_t height, long double low,
                          long double high);

    unsigned evaluation_threads = 0;
};
