#pragma once
// The abstract vector: a named, finite numeric series with up to three dimensions (X, Y, Z = 0, 1, 2)
// whose elements are read as 80-bit values with indexes 1..size. Every generator, importer and
// transform produces one; the music model reads them element by element, in increasing order.
#include "Canvas.h"
#include "Text_File.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int dimension_x = 0;
constexpr int dimension_y = 1;
constexpr int dimension_z = 2;

// Editor results.
constexpr int edit_ok = 1;
constexpr int edit_cancel = 2;
constexpr int edit_reset = 4;

// The most elements any vector may have, whoever makes it: a generator, an importer, a transform or the
// project reader. It leaves room for the largest L-system drawing (two elements a line) and keeps a
// stored piece within what reading it back may allocate.
constexpr std::int32_t largest_vector_size = 20'000'000;
// Raises ERangeError, naming both counts, when count is beyond largest_vector_size.
void check_vector_size(std::int64_t count);

// Texts that several kinds show.
extern const char* const size_must_be_bigger_text; // "Size must be bigger than one"
extern const char* const index_out_of_range_text;  // "Index out of range"

class TVector {
public:
    explicit TVector(std::int32_t size);
    virtual ~TVector() = default;
    TVector(const TVector&) = delete;
    TVector& operator=(const TVector&) = delete;

    // Virtual operations, in the order every kind overrides them.
    // A vector of the same class carrying this one's size, name, ranges, dimensions, plot flag, colour.
    virtual std::unique_ptr<TVector> create_copy() const = 0;
    virtual void set_defaults() = 0;
    virtual void set_size(std::int32_t count);
    virtual void resize(std::int32_t count);
    virtual void set_value(std::int32_t index, long double value);
    virtual long double get_xy(std::int32_t x, std::int32_t y);
    virtual long double get_value(std::int32_t index);
    virtual void compute_range(int dimension) = 0;
    virtual void update() = 0;
    // The file is positioned after the header line; reads the common lines.
    virtual void read_section(TText_Reader& file);
    // Writes the header and the common lines; kinds append their keys and the closing line.
    virtual void write_section(TText_Writer& file);
    // Runs the kind's editor through the editor registry; edit_ok, edit_cancel or edit_reset.
    virtual int edit();
    virtual void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) = 0;
    // Only the complex maps zoom; every other kind keeps these.
    // zoom narrows the area to the fractions of its picture given (0 = left or top edge, 1 = right or
    // bottom) and answers the new x min, y min, x max and y max, for the plotter to show.
    virtual bool can_zoom() const { return false; }
    virtual std::array<long double, 4> zoom(long double left, long double top, long double right,
                                            long double bottom) {
        return {left, top, right, bottom};
    }
    // Sets a parameter by its name as the kind's own set_parameter does (including its message for an
    // unknown name). False when the kind has no named parameters; nothing is changed then.
    virtual bool set_parameter(const std::string& name, long double value);

    std::int32_t get_size() const { return size; }
    const std::string& get_name() const { return name; }
    void set_name(const std::string& new_name) { name = new_name; }
    const std::string& get_type_word() const { return type_word; }
    bool has_dimension(int d) const { return d >= 0 && d <= 2 && dimensions[d]; }
    void set_dimension(int d);
    int get_dimension() const { return current_dimension; }
    long double get_min() const;
    long double get_max() const;
    // The vector's own bounds of dimension d, whatever the global option says.
    long double own_min(int d) const { return min[d]; }
    long double own_max(int d) const { return max[d]; }
    long double value_at(std::int32_t index);
    // The element value_at reads for index: past the end it wraps round to ((index - 1) mod size) + 1.
    std::int32_t wrapped_index(std::int32_t index) const {
        return index > size && size > 0 ? (index - 1) % size + 1 : index;
    }
    static int map_to_pixels(int offset, int extent, long double value, long double low, long double high);
    void make_icon(int edge);
    const TPixel_Canvas* get_icon() const { return icon.get(); }
    void add_use() { ++use_count; }
    void remove_use() { --use_count; }
    bool in_use() const { return use_count > 0; }
    std::int16_t get_use_count() const { return use_count; }
    void mark_changed() { changed = true; }
    void clear_changed() { changed = false; }
    bool is_changed() const { return changed; }
    void stop_preview() { previewing = false; }
    bool is_previewing() const { return previewing; }
    void set_previewing(bool on) { previewing = on; }
    bool get_plot_lines() const { return plot_lines; }
    void set_plot_lines(bool on) { plot_lines = on; }
    TColor get_colour() const { return colour; }
    void set_colour(TColor c) { colour = c; }

protected:
    // The base part of create_copy, for kinds to call on the fresh copy.
    void copy_common_to(TVector& copy) const;
    // create_copy of a kind whose constructor takes the size and whose own state follows its parameters.
    template <class Kind> std::unique_ptr<TVector> copy_as() const {
        auto copy = std::make_unique<Kind>(size);
        copy_common_to(*copy);
        return copy;
    }
    // A one-dimensional series as a curve: elements 1..size left to right, scaled between the bounds.
    void draw_series(TCanvas& canvas, TColor pen, int left, int top, int right, int bottom);
    // The standard range scan of dimension d over elements 1..size in order.
    void standard_range_scan(int d);

    std::int32_t size = -1;
    std::string name;
    std::string type_word;
    std::array<long double, 3> min{};
    std::array<long double, 3> max{};
    std::array<bool, 3> dimensions{};
    int current_dimension = dimension_y;
    std::int16_t use_count = 0;
    bool changed = true;
    bool plot_lines = false;
    bool previewing = false;
    TColor colour = clBlue;
    std::unique_ptr<TPixel_Canvas> icon;
};
