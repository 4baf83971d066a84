#include "Data_Vector.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Float_Check.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const char* const size_too_small_text = size_must_be_bigger_text;
const char* const invalid_numeric_input_text = "Invalid numeric input";
const char* const read_beyond_end_text = "Read beyond end of file";

// The numbers of a data section or number file read with the free format: blanks, tabs and line ends
// separate them. Reads whole lines from the file, so whatever follows the last number on its line is
// passed over.
class TNumber_Scanner {
public:
    explicit TNumber_Scanner(TText_Reader& file) : file_(file) {}

    // True while anything but blanks and line ends is left.
    bool more() { return find_token(); }
    // Whether the line the last number stood on holds more.
    bool more_on_line() const {
        return position_ < line_.size() && !is_blank(std::string_view(line_).substr(position_));
    }
    // Whether the line after it, still unread, starts with a number.
    bool more_on_next_line() const {
        const std::string_view next = file_.peek_line();
        const size_t start = next.find_first_not_of(" \t");
        if (start == std::string_view::npos) return false;
        const size_t stop = std::min(next.find_first_of(" \t", start), next.size());
        return try_parse_real(std::string(next.substr(start, stop - start))).has_value();
    }

    // The next number as the 48-bit real it passes through.
    double next() {
        if (!find_token()) throw EInOutError(read_beyond_end_text);
        size_t start = position_;
        while (position_ < line_.size() && !is_separator(line_[position_]))
            ++position_;
        std::optional<long double> value = try_parse_real(line_.substr(start, position_ - start));
        if (!value || std::fabs(*value) > std::numeric_limits<double>::max())
            throw EInOutError(invalid_numeric_input_text);
        return static_cast<double>(*value);
    }

private:
    static bool is_separator(char c) { return static_cast<unsigned char>(c) <= 32; }
    static bool is_blank(std::string_view text) {
        for (char c : text)
            if (!is_separator(c)) return false;
        return true;
    }

    bool find_token() {
        for (;;) {
            while (position_ < line_.size() && is_separator(line_[position_]))
                ++position_;
            if (position_ < line_.size()) return true;
            if (file_.eof()) return false;
            line_ = file_.read_line();
            position_ = 0;
        }
    }

    TText_Reader& file_;
    std::string line_;
    size_t position_ = 0;
};

void read_counted(TVector& vector, TNumber_Scanner& numbers) {
    check_vector_size(vector.get_size());
    for (std::int32_t i = 1; i <= vector.get_size(); ++i)
        vector.set_value(i, numbers.next());
}

// The line that follows the common lines of a table of two or three columns ("Dimensions = X Y Z"),
// whose columns are then written one after the other; a one-column vector has no such line, as ever.
const char* const dimensions_key = "Dimensions";

} // namespace

TData_Vector::TData_Vector(std::int32_t wanted_size) : TVector(-1) {
    if (wanted_size >= 1) resize(wanted_size);
    set_defaults();
}

TData_Vector::TData_Vector(std::int32_t wanted_size, bool with_x, bool with_z) : TVector(-1) {
    set_defaults();
    dimensions = {with_x, true, with_z};
    if (wanted_size >= 1) resize(wanted_size);
}

std::unique_ptr<TVector> TData_Vector::create_copy() const {
    auto copy = std::make_unique<TData_Vector>(-1);
    copy_common_to(*copy);
    copy->columns_ = columns_;
    return copy;
}

void TData_Vector::set_defaults() {
    type_word = data_type_word;
    name = type_word;
    dimensions = {false, true, false};
    colour = clRed;
    current_dimension = dimension_y;
}

void TData_Vector::resize(std::int32_t count) {
    if (count <= 0) {
        show_message(size_too_small_text);
        return;
    }
    check_vector_size(count);
    for (int d = dimension_x; d <= dimension_z; ++d)
        if (d == dimension_y || has_dimension(d)) columns_[d].resize(static_cast<size_t>(count), 0.0f);
    set_size(count);
}

std::vector<float>& TData_Vector::current_column() {
    return columns_[has_dimension(current_dimension) ? current_dimension : dimension_y];
}

void TData_Vector::set_value(std::int32_t index, long double value) {
    if (index < 1 || index > size) {
        show_message(index_out_of_range_text);
        return;
    }
    if (std::isnan(value)) throw EInvalidOp(invalid_op_text);
    // Halfway past the largest float and beyond rounds to infinity, which is never stored.
    constexpr long double overflow_bound =
        static_cast<long double>(std::numeric_limits<float>::max()) + 0x1p103L;
    if (std::fabs(value) >= overflow_bound) throw EOverflow(overflow_text);
    current_column()[static_cast<size_t>(index - 1)] = static_cast<float>(value);
}

long double TData_Vector::get_value(std::int32_t index) {
    if (index < 1 || index > size) {
        show_message(index_out_of_range_text);
        return 0;
    }
    return current_column()[static_cast<size_t>(index - 1)];
}

void TData_Vector::compute_range(int dimension) {
    standard_range_scan(dimension);
}

void TData_Vector::update() {
    const int current = current_dimension;
    for (int d = dimension_x; d <= dimension_z; ++d)
        if (has_dimension(d)) compute_range(d);
    current_dimension = has_dimension(current) ? current : dimension_y;
}

void TData_Vector::read_section(TText_Reader& file) {
    // Only a number file comes without a size, and it has no header: where the reader was handed
    // over is the beginning of the file, to which the count rewinds.
    std::optional<TText_Reader> beginning;
    if (size < 0) beginning = file;
    TVector::read_section(file);
    if (beginning) {
        file = *beginning;
        TNumber_Scanner counter(file);
        std::int32_t count = 0;
        while (counter.more()) {
            counter.next();
            check_vector_size(std::int64_t{count} + 1);
            ++count;
        }
        resize(count);
        file = *beginning;
        read_numbers(file);
        return;
    }
    read_table_dimensions(file);
    const int last = has_dimension(dimension_z) ? dimension_z : dimension_y;
    for (int d = dimension_x; d <= last; ++d) {
        if (!has_dimension(d)) continue;
        current_dimension = d;
        TNumber_Scanner numbers(file);
        read_counted(*this, numbers);
        // Numbers the header does not count would be dropped without a word: the section is broken.
        if (numbers.more_on_line() || (d == last && numbers.more_on_next_line()))
            throw EInOutError(
                format_text("Vector %s has more numbers than the %d its header counts", name.c_str(), size));
    }
    current_dimension = dimension_y;
}

void TData_Vector::read_table_dimensions(TText_Reader& file) {
    // A look at the next line only: a copy of the reader would copy the rest of the file for every
    // section, and a project of many data vectors would read in quadratic time.
    std::string line(file.peek_line());
    if (split_at(line, '=') != dimensions_key) return;
    file.read_line();
    const bool with_x = line.find('X') != std::string::npos;
    const bool with_z = line.find('Z') != std::string::npos;
    dimensions = {with_x, true, with_z};
    if (size > 0) resize(size);
}

void TData_Vector::read_numbers(TText_Reader& file) {
    TNumber_Scanner numbers(file);
    read_counted(*this, numbers);
}

void TData_Vector::write_section(TText_Writer& file) {
    TVector::write_section(file);
    if (has_dimension(dimension_x) || has_dimension(dimension_z)) {
        std::string names;
        for (int d = dimension_x; d <= dimension_z; ++d)
            if (has_dimension(d)) names += std::string(names.empty() ? "" : " ") + "XYZ"[d];
        file.write_line(std::string(dimensions_key) + " = " + names);
        for (int d = dimension_x; d <= dimension_z; ++d)
            if (has_dimension(d)) write_column(file, columns_[d]);
        return;
    }
    write_values(file);
}

void TData_Vector::write_values(TText_Writer& file) const {
    write_column(file, columns_[dimension_y]);
}

void TData_Vector::write_column(TText_Writer& file, const std::vector<float>& column) {
    for (size_t i = 1; i <= column.size(); ++i) {
        file.write(format_sci23(column[i - 1]));
        file.write(" ");
        if (i % 4 == 0) file.write_line();
    }
    file.write_line();
    file.write_line();
}

void TData_Vector::draw(TCanvas& canvas, TColor pen, int left, int top, int right, int bottom) {
    draw_series(canvas, pen, left, top, right, bottom);
}

std::unique_ptr<TData_Vector> read_number_file(const std::string& path) {
    TText_Reader file = TText_Reader::from_file(path);
    auto vector = std::make_unique<TData_Vector>(-1);
    vector->read_section(file);
    return vector;
}

void write_number_file(const TData_Vector& vector, const std::string& path) {
    TText_Writer file;
    vector.write_values(file);
    file.save(path);
}
