#pragma once
// The vector of literal numbers: what every importer and transform produces. Unlike the generators it
// keeps its elements (as 32-bit floats) and writes them into the project file, so it no longer
// depends on where they came from.
#include "Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TData_Vector : public TVector {
public:
    static constexpr const char* data_type_word = "Data";

    // A wanted size below 1 leaves the size unknown (-1) until a read or a resize decides it.
    explicit TData_Vector(std::int32_t wanted_size);
    // A table of two or three columns: X and Y, or X, Y and Z. Y is always there.
    TData_Vector(std::int32_t wanted_size, bool with_x, bool with_z);

    std::unique_ptr<TVector> create_copy() const override;
    void set_defaults() override;
    // Keeps the first values of every dimension; new ones are 0. A count below 1 is refused with a
    // message.
    void resize(std::int32_t count) override;
    // Into the current dimension. Rounds to the nearest 32-bit float; a value beyond its range raises
    // EOverflow.
    void set_value(std::int32_t index, long double value) override;
    long double get_value(std::int32_t index) override;
    void compute_range(int dimension) override;
    void update() override;
    // Reads a project section after its header, and number files (which have no header) alike: a
    // vector of unknown size first counts the numbers up to the end of the file. At most
    // largest_vector_size numbers (ERangeError beyond); a token that is not a number, and numbers
    // beyond the header's count, raise EInOutError.
    void read_section(TText_Reader& file) override;
    void write_section(TText_Writer& file) override;
    // Reads size numbers from where the file stands, without common lines: how the decimals of pi
    // and e take the first numbers of their files. EInOutError when the file has fewer.
    void read_numbers(TText_Reader& file);
    void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) override;

    // The Y numbers alone, in the layout of the section: four a line, each in the width-23 form and a
    // blank, then a line end and an empty line.
    void write_values(TText_Writer& file) const;
    // Element i of Y is values()[i - 1].
    const std::vector<float>& values() const { return columns_[dimension_y]; }
    const std::vector<float>& values(int dimension) const { return columns_[dimension]; }

private:
    std::vector<float>& current_column();
    void read_table_dimensions(TText_Reader& file);
    static void write_column(TText_Writer& file, const std::vector<float>& column);

    std::array<std::vector<float>, 3> columns_;
};

// A data vector of unknown size named "Data" that has read the number file at path.
std::unique_ptr<TData_Vector> read_number_file(const std::string& path);
// Writes the vector's numbers as a number file (atomically; EInOutError when that fails).
void write_number_file(const TData_Vector& vector, const std::string& path);
