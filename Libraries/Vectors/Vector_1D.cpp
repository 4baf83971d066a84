/*
 * Generates one-dimensional series from a short table of named parameters, in which slot 0 stands
 * for the size. The noise, logistic and Fibonacci kinds compute elements on demand by advancing a
 * kept state, which restarts when element 1 is read, so they must be read from 1 upwards without
 * gaps or repeats. The fBm kind instead builds its whole series in generate and then only looks
 * elements up. Stored sections carry the parameters, not the elements.
 */
#include "Vector_1D.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Float_Check.h"
#include "Number_Text.h"
#include "Random.h"
#include "String_Functions.h"
#include "User_Interface.h"

#include <cfloat>
#include <cmath>

namespace {

const char* const parameter_not_found = "T1D_Vector: Parameter not found: ";

} // namespace

// ---- T1D_Vector ----

T1D_Vector::T1D_Vector(std::int32_t size) : TVector(size) {}

void T1D_Vector::set_defaults() {
    type_word = "1D Vector";
    name = type_word;
    dimensions = {false, true, false};
    colour = clGreen;
    parameter_names = {"Size", "a", "b", "c", "d", "e"};
    set_dimension(dimension_y);
}

void T1D_Vector::set_kind_defaults(const std::string& kind_word, const TName_Array& names, int visible) {
    // The qualified call is needed: a kind's own set_defaults calls this method, so a virtual call
    // would recurse without end.
    T1D_Vector::set_defaults();
    type_word = kind_word;
    name = kind_word;
    parameter_names = names;
    visible_parameters = static_cast<std::int16_t>(visible);
}

void T1D_Vector::resize(std::int32_t count) {
    if (count <= 0) {
        show_message(size_must_be_bigger_text);
        return;
    }
    set_size(count);
}

bool T1D_Vector::set_parameter(const std::string& parameter, long double value) {
    for (size_t i = 0; i < parameter_names.size(); ++i) {
        if (parameter_names[i] != parameter) continue;
        parameter_values[i] = value;
        if (i == 0) resize(round_to<std::int32_t>(value));
        return true;
    }
    show_message(parameter_not_found + parameter);
    return true;
}

long double T1D_Vector::get_parameter(const std::string& parameter) {
    // Slot 0 is answered from size itself, because set_parameter stores the requested value even
    // when resize refuses it.
    for (size_t i = 0; i < parameter_names.size(); ++i)
        if (parameter_names[i] == parameter) return i == 0 ? size : parameter_values[i];
    show_message(parameter_not_found + parameter);
    return 0;
}

bool T1D_Vector::index_in_range(std::int32_t index, std::int32_t first) const {
    if (index >= first && index <= size) return true;
    show_message(index_out_of_range_text);
    return false;
}

void T1D_Vector::read_section(TText_Reader& file) {
    TVector::read_section(file);
    while (!file.eof()) {
        std::string line = file.read_line();
        if (trim_blanks(line) == "[End]") return;
        std::string key = split_at(line, '=');
        set_parameter(key, parse_real(line));
    }
}

void T1D_Vector::write_section(TText_Writer& file) {
    TVector::write_section(file);
    // Slot 0 is left out, since the header line already carries the size.
    for (size_t i = 1; i < parameter_names.size(); ++i)
        file.write_line(parameter_names[i] + " = " + format_sci23(parameter_values[i]));
    file.write_line("[End]");
    file.write_line();
}

void T1D_Vector::draw(TCanvas& canvas, TColor pen, int left, int top, int right, int bottom) {
    draw_series(canvas, pen, left, top, right, bottom);
}

// ---- Noise ----

long double TGaussian_Noise_Vector::get_value(std::int32_t index) {
    if (!index_in_range(index)) return 0;
    // Reads after the first take the next draw whatever their index, so reading out of order, or
    // letting another vector draw in between, changes the values.
    if (index == 1) random_set_state(seed_word);
    return random_gaussian(0, 1);
}

TUniform_Vector::TUniform_Vector(std::int32_t size) : TGaussian_Noise_Vector(size) {
    // Called here and not in the base constructor, where the virtual call would not reach this
    // kind's override.
    set_defaults();
}

void TUniform_Vector::set_defaults() {
    set_kind_defaults("Uniform Noise", {"Size", "Seed", "b", "c", "d", "e"}, 1);
    parameter_values[1] = 1;
}

TWhite_Noise_Vector::TWhite_Noise_Vector(std::int32_t size) : TGaussian_Noise_Vector(size) {
    set_defaults();
}

void TWhite_Noise_Vector::set_defaults() {
    set_kind_defaults("White Noise", {"Size", "Seed", "b", "c", "d", "e"}, 1);
    parameter_values[1] = 1;
}

TBrown_Noise_Vector::TBrown_Noise_Vector(std::int32_t size) : T1D_Vector(size) {
    set_defaults();
}

void TBrown_Noise_Vector::set_defaults() {
    set_kind_defaults("Brown Noise", {"Size", "Seed", "b", "c", "d", "e"}, 1);
    parameter_values[1] = 1;
}

long double TBrown_Noise_Vector::get_value(std::int32_t index) {
    if (!index_in_range(index)) return 0;
    if (index == 1) {
        random_set_state(seed_word);
        // The sum must restart together with the generator, or a second pass would not repeat the
        // first.
        running_sum = 0;
    }
    running_sum += random_gaussian(0, 1);
    return running_sum;
}

// ---- fBm ----

namespace {

// Powers as the fBm levels need them: x^0 = 1, 0^y = 0 for y > 0, integral exponents by repeated
// multiplication, everything else through the logarithm.
long double fbm_power(long double base, long double exponent) {
    if (exponent == 0) return 1;
    if (base == 0 && exponent > 0) return 0;
    if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 0x7FFFFFFF) {
        long double product = 1;
        for (std::int64_t i = 0, count = static_cast<std::int64_t>(std::fabs(exponent)); i < count; ++i)
            product *= base;
        // A negative exponent inverts the finished product: 2^-2 multiplies up to 4 and gives
        // 0.25.
        return exponent < 0 ? checked_divide(1, product) : checked_result(product);
    }
    if (base == 0) throw EZeroDivide(zero_divide_text);
    if (base < 0) throw EInvalidOp(invalid_op_text);
    return checked_result(std::exp(exponent * std::log(base)));
}

long double checked_sqrt(long double value) {
    if (value < 0) throw EInvalidOp(invalid_op_text);
    return std::sqrt(value);
}

float to_single(long double value) {
    // Written in the negative so that NaN, which fails the comparison, is refused along with
    // values too large for a float.
    if (!(std::fabs(value) <= FLT_MAX)) throw EOverflow(overflow_text);
    return static_cast<float>(value);
}

// Element access that refuses an index outside the series instead of reading past it.
float& element(std::vector<float>& series, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(series.size()))
        throw ERangeError(range_check_error_text);
    return series[static_cast<size_t>(index)];
}

} // namespace

TFBM_Vector::TFBM_Vector(std::int32_t size) : T1D_Vector(size) {
    set_defaults();
    series.assign(static_cast<size_t>(this->size < 0 ? 0 : this->size + 1), 0.0f);
    generate();
}

void TFBM_Vector::set_defaults() {
    set_kind_defaults("fBM", {"Size", "Seed", "r", "H", "d", "e"}, 3);
    parameter_values[1] = 1;
    parameter_values[2] = 0.2L;
    parameter_values[3] = 0.8L;
}

void TFBM_Vector::resize(std::int32_t count) {
    T1D_Vector::resize(count);
    // The base method refuses other counts and keeps size, so the series must stay as well. Growth
    // is padded with zeros; resizing does not remake the series.
    if (count > 0) series.resize(static_cast<size_t>(count) + 1, 0.0f);
}

long double TFBM_Vector::get_value(std::int32_t index) {
    if (!index_in_range(index, 0)) return 0;
    return series[static_cast<size_t>(index)];
}

void TFBM_Vector::read_section(TText_Reader& file) {
    T1D_Vector::read_section(file);
    generate();
}

// Starts from two points and refines in levels: the old points are interpolated onto a finer grid
// in y, then each new point gets a random displacement. With r = 0.25 and size 100 the point
// counts run 2, 8, 32, 100. The seed is set once and the draws follow in index order, so
// reordering them would give other numbers for the same parameters.
void TFBM_Vector::generate() {
    // A vector without elements has no series to make.
    if (size < 1) return;
    const long double r = parameter_values[2];
    const long double sigma = 1;
    const long double hurst = parameter_values[3];
    // Each level also reads the element just past the points it has: from a fresh series that is 0,
    // so the numbers follow from the parameters alone, however often the series was made before.
    std::vector<float>& x = series;
    x.assign(static_cast<size_t>(size) + 1, 0.0f);
    std::vector<float> y(static_cast<size_t>(size) + 1, 0.0f);
    random_set_state(seed_word);
    element(x, 0) = 0;
    element(x, 1) = to_single(sigma * random_gaussian(0, 1));
    std::int64_t m = 2;
    long double spacing = 1.0L;
    while (size > m) {
        std::int64_t n = trunc_to<std::int64_t>(checked_divide(static_cast<long double>(m), r));
        // Keeps the loop advancing when truncation gains nothing: m = 2 with r = 0.9 gives 2
        // again, which becomes 3.
        if (n == m) n = m + 1;
        if (n > size) n = size;
        long double t = checked_divide(1, static_cast<long double>(n - 1));
        element(y, 0) = element(x, 0);
        element(y, n - 1) = element(x, m - 1);
        // Inner points mix two old neighbours, which is why x must stay untouched until y is
        // complete. Going from m = 8 to n = 32, t is 1/31 and spacing 1/8, so i = 10 gives q =
        // 2.58: 0.42 of x[2] plus 0.58 of x[3].
        for (std::int64_t i = 1; i <= n - 2; ++i) {
            long double q = i * t / spacing;
            std::int64_t k = trunc_to<std::int64_t>(q);
            double h = static_cast<double>(q - k);
            long double weight = h;
            element(y, i) = to_single((1 - weight) * element(x, k) + weight * element(x, k + 1));
        }
        // For hurst between 0 and 1 the displacement shrinks as the grid gets finer, and its last
        // factor falls to 0 as t nears the old spacing. A negative radicand raises EInvalidOp.
        long double delta = checked_sqrt(0.5L) * fbm_power(t, hurst) * sigma *
                            checked_sqrt(1 - fbm_power(t / spacing, 2 - 2 * hurst));
        for (std::int64_t i = 0; i <= n - 1; ++i)
            element(x, i) = to_single(element(y, i) + delta * random_gaussian(0, 1));
        m = n;
        spacing = 1.0L / m;
    }
}

// ---- Logistic map ----

TBif_Vector::TBif_Vector(std::int32_t size) : T1D_Vector(size) {
    set_defaults();
}

void TBif_Vector::set_defaults() {
    set_kind_defaults("Logistic", {"Size", "Start", "a", "c", "d", "e"}, 2);
    parameter_values[1] = 3.72L;
    parameter_values[2] = 0.3L;
}

long double TBif_Vector::get_value(std::int32_t index) {
    if (!index_in_range(index)) return 0;
    // Parameter 2 is the starting x and parameter 1 the factor. Element 1 is already one step past
    // the start: 3.72 * 0.3 * 0.7 = 0.7812 with the defaults.
    if (index == 1) x = parameter_values[2];
    // Keep the grouping of the products: in the chaotic range a tiny rounding difference soon
    // grows into a different series.
    x = (parameter_values[1] * x) * (1 - x);
    return x;
}

// ---- Fibonacci ----

T1D_Fibonacci_Vector::T1D_Fibonacci_Vector(std::int32_t size) : T1D_Vector(size) {
    set_defaults();
}

void T1D_Fibonacci_Vector::set_defaults() {
    set_kind_defaults("Fibonacci 1D", {"Size", "a", "b", "c", "d", "e"}, 0);
}

long double T1D_Fibonacci_Vector::get_value(std::int32_t index) {
    if (!index_in_range(index)) return 0;
    if (index == 1) {
        p = 1;
        q = 0;
    }
    std::int32_t result = p;
    // This sum is the element after the one returned, so reading element 46 (1836311903) already
    // asks checked_add for a number beyond 32 bits.
    std::int32_t next = checked_add<std::int32_t>(p, q);
    q = p;
    p = next;
    return result;
}
