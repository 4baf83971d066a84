/*
 * Supplies what the kinds of vector share: the size limit, the common lines of a stored section,
 * the choice between own and global bounds, and curve drawing. Operations that a kind does not
 * override fall back to a message, with 0 as the result of a read. Range scans and curves read
 * elements through the virtual get_value, from 1 upwards. Curves are scaled between get_min and
 * get_max, so the bounds must be computed before drawing.
 */
#include "Vector.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"
#include "Vector_Editors.h"
#include "Vector_Info.h"

#include <cmath>

TVector::TVector(std::int32_t wanted_size) : icon(std::make_unique<TPixel_Canvas>(0, 0, clBtnFace)) {
    // During construction this call reaches TVector::set_size, not an override. A size of 0 or
    // less is stored as -1, and one beyond the limit makes the constructor throw.
    set_size(wanted_size <= 0 ? -1 : wanted_size);
}

void check_vector_size(std::int64_t count) {
    if (count > largest_vector_size)
        throw ERangeError(format_text("A vector holds at most %d elements, not %lld", largest_vector_size,
                                      static_cast<long long>(count)));
}

void TVector::set_size(std::int32_t count) {
    // Checked before the store, so a refused count leaves the old size in place.
    check_vector_size(count);
    size = count;
}

void TVector::resize(std::int32_t) {
    show_message("Vector: procedure resize may not be called at this level");
}

void TVector::set_value(std::int32_t, long double) {
    show_message("Vector: procedure set_value may not be called by a vector of type " + type_word);
}

long double TVector::get_xy(std::int32_t, std::int32_t) {
    show_message("Vector: procedure get_xy may not be called at this level");
    return 0;
}

long double TVector::get_value(std::int32_t) {
    show_message("Vector: procedure get_value may not be called at this level");
    return 0;
}

void TVector::read_section(TText_Reader& file) {
    // Without the extended format nothing is consumed here, and the reader stays at the kind's own
    // keys.
    if (!vector_info().extended_format) return;
    while (!file.eof()) {
        std::string line = file.read_line();
        // The marker ends the common lines; an "[End]" met before it means that the section is
        // malformed.
        if (line == "...") return;
        std::string key = split_at(line, '=');
        if (key == "Color")
            colour = static_cast<TColor>(parse_int64(line));
        else if (key == "[End]")
            throw EIO_Error("Not a legal Velutone file.");
    }
}

void TVector::write_section(TText_Writer& file) {
    file.write_line(type_word + ": " + name + " = " + format_d(size));
    file.write_line("Color = " + format_d(colour));
    file.write_line("...");
}

int TVector::edit() {
    const TVector_Editor* editor = find_vector_editor(type_word);
    return editor ? (*editor)(*this) : edit_cancel;
}

bool TVector::set_parameter(const std::string&, long double) {
    return false;
}

void TVector::set_dimension(int d) {
    current_dimension = d;
    if (!has_dimension(d)) show_message("Trying to set dimension to a non-existing one for vector: " + name);
}

long double TVector::get_min() const {
    if (vector_info().global_range) return vector_info().global_min[current_dimension];
    return min[current_dimension];
}

long double TVector::get_max() const {
    if (vector_info().global_range) return vector_info().global_max[current_dimension];
    return max[current_dimension];
}

long double TVector::value_at(std::int32_t index) {
    // An empty vector has nothing to wrap onto; its own get_value reports the bad index.
    return get_value(wrapped_index(index));
}

int TVector::map_to_pixels(int offset, int extent, long double value, long double low, long double high) {
    // A constant series has no spread to scale; it is drawn through the middle of the extent.
    if (high == low) return checked_add<int>(offset, round_to<int>(extent / 2.0L));
    // With offset 0 and extent 200, the value 3 between the bounds 1 and 5 gives 2 / 4 * 200 =
    // 100.
    return checked_add<int>(offset, round_to<int>((value - low) / (high - low) * extent));
}

void TVector::make_icon(int edge) {
    icon = std::make_unique<TPixel_Canvas>(edge, edge, clBtnFace);
    draw(*icon, colour, 1, 1, edge - 2, edge - 2);
    // The bottom-left pixel carries the transparent colour of the bitmap.
    icon->set_pixel(0, edge - 1, clBtnFace);
}

void TVector::copy_common_to(TVector& copy) const {
    copy.size = size;
    copy.name = name;
    copy.min = min;
    copy.max = max;
    copy.dimensions = dimensions;
    copy.current_dimension = current_dimension;
    copy.plot_lines = plot_lines;
    copy.colour = colour;
    // These two do not follow the source: a copy starts as changed and outside a preview. The use
    // count and the icon are not copied either.
    copy.changed = true;
    copy.previewing = false;
}

void TVector::standard_range_scan(int d) {
    // Dimension d stays selected after the scan, so get_min and get_max then answer for it.
    set_dimension(d);
    min[d] = 0;
    max[d] = 0;
    if (size < 1) return;
    min[d] = max[d] = get_value(1);
    // The order matters: some kinds restart at element 1 and advance a kept state at each read, so
    // each element is read exactly once, in sequence.
    for (std::int32_t i = 2; i <= size; ++i) {
        // Compared, and kept, at double precision.
        double v = static_cast<double>(get_value(i));
        if (v < min[d]) min[d] = v;
        if (v > max[d]) max[d] = v;
    }
}

void TVector::draw_series(TCanvas& canvas, TColor pen, int left, int top, int right, int bottom) {
    if (size < 2) return;
    canvas.set_pen_color(pen);
    canvas.set_pen_width(1);
    int width = right - left;
    int height = bottom - top;
    double low = static_cast<double>(get_min());
    double high = static_cast<double>(get_max());
    // Pixel rows grow downwards, so the mapped height is subtracted from the bottom: low lands on
    // the bottom edge and high on the top one.
    canvas.move_to(left, top + height - map_to_pixels(0, height, get_value(1), low, high));
    for (std::int32_t i = 2; i <= size; ++i)
        canvas.line_to(left + map_to_pixels(0, width, i, 0, size),
                       top + height - map_to_pixels(0, height, get_value(i), low, high));
}

const char* const size_must_be_bigger_text = "Size must be bigger than one";
const char* const index_out_of_range_text = "Index out of range";
