/*
 * Recomputes the elements of an orbit on demand and builds the ranges, the drawing and the
 * parameter lines on that. The state is point, the coordinates of the element numbered last_index;
 * -1 means that no element is held, and set_parameter and set_size put it there. get_value returns
 * the held point, takes one step through advance, or restarts, so an ascending read costs one step
 * an element while a backward one repeats the orbit from its start. It returns the coordinate of
 * current_dimension, so callers select a dimension first.
 */
#include "Vector_Dynamic_System.h"

#include "Checked.h"
#include "Colors.h"
#include "Float_Check.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"

#include <cmath>

namespace {

const char* const parameter_not_found_text = "Vector_Dynamic_System: Parameter not found: ";
// A range narrower than this is opened up so that drawing and scaling have a spread to work with.
constexpr long double flat_range = 0.00001L;

} // namespace

TVector_Dynamic_System::TVector_Dynamic_System(std::int32_t size) : TVector(size) {}

void TVector_Dynamic_System::set_defaults() {
    visible_parameters = 0;
    name = "Dynamic System";
    dimensions = {true, true, true};
    current_dimension = dimension_y;
    for (int p = p_x0; p < parameter_count; ++p)
        parameter_values[p] = 0;
    parameter_values[p_size] = size;
    last_index = -1;
}

void TVector_Dynamic_System::set_size(std::int32_t count) {
    TVector::set_size(count);
    // Kamtorus lays its orbits out by the size, so a held point may belong to another series now.
    last_index = -1;
}

void TVector_Dynamic_System::resize(std::int32_t count) {
    // A count below 1 is reported and the old size stays.
    if (count <= 0) {
        show_message(size_must_be_bigger_text);
        return;
    }
    set_size(count);
}

int TVector_Dynamic_System::find_parameter(const std::string& wanted) const {
    for (int p = 0; p < parameter_count; ++p)
        if (wanted == parameter_names[p]) return p;
    show_message(parameter_not_found_text + wanted);
    return -1;
}

bool TVector_Dynamic_System::set_parameter(const std::string& wanted, long double value) {
    int p = find_parameter(wanted);
    // find_parameter has already reported the unknown name. Nothing is changed, and
    // read_parameter_lines goes on with its next line.
    if (p < 0) return true;
    parameter_values[p] = value;
    if (p == p_size) set_size(round_to<std::int32_t>(value));
    // The held point was computed with the old value.
    last_index = -1;
    return true;
}

long double TVector_Dynamic_System::get_parameter(const std::string& wanted) const {
    int p = find_parameter(wanted);
    return p < 0 ? 0 : get_parameter(static_cast<Parameter>(p));
}

long double TVector_Dynamic_System::get_parameter(Parameter p) const {
    // The size comes from the vector itself, since set_size does not refresh the copy in
    // parameter_values.
    return p == p_size ? size : parameter_values[p];
}

void TVector_Dynamic_System::restart() {
    point = {parameter(p_x0), parameter(p_y0), parameter(p_z0)};
}

void TVector_Dynamic_System::advance() {
    // Clearing the flags costs more than a whole step of most maps, so it is done only when something
    // before the step left one raised.
    if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW)) clear_float_faults();
    try {
        // The flags are clear before the step, so whatever the check finds was raised by the step
        // itself.
        step();
        check_float_faults();
    } catch (...) {
        // The point may be half moved; the next reading starts from the beginning.
        last_index = -1;
        throw;
    }
    // Counted after the step and its check have passed, because a step may derive its own number
    // from last_index, as TUser_Vector does.
    ++last_index;
}

long double TVector_Dynamic_System::get_value(std::int32_t index) {
    // With the index at least 1, a last_index of -1 can match neither shortcut below; they would
    // need an index of -1 or 0.
    if (index < 1 || index > size) {
        show_message(std::string(class_name()) + ".get_value: index out of bounds");
        return 0;
    }
    // With element 5 held, index 5 costs nothing, index 6 one step, and index 4 a restart and four
    // steps.
    if (index == last_index) return point[current_dimension];
    if (index == last_index + 1) {
        advance();
        return point[current_dimension];
    }
    restart();
    // 0 stands for the state before the first step, which is no element of the series; the first
    // advance makes element 1.
    last_index = 0;
    while (last_index < index)
        advance();
    return point[current_dimension];
}

// Reads the whole orbit for one coordinate and leaves d as the current dimension.
void TVector_Dynamic_System::compute_range(int d) {
    set_dimension(d);
    min[d] = max[d] = 0;
    last_index = -1;
    if (size >= 1) {
        min[d] = max[d] = get_value(1);
        for (std::int32_t i = 2; i <= size; ++i) {
            long double v = get_value(i);
            if (min[d] > v) min[d] = v;
            if (max[d] < v) max[d] = v;
        }
    }
    // A coordinate that stays at 2 has min = max = 2 and gets the range 1.5 to 2.5; an empty
    // vector gets -0.5 to 0.5.
    if (std::fabs(min[d] - max[d]) < flat_range) {
        min[d] -= 0.5L;
        max[d] += 0.5L;
    }
    last_index = -1;
}

void TVector_Dynamic_System::update() {
    // Every dimension present takes its own pass over the orbit.
    for (int d = dimension_x; d <= dimension_z; ++d)
        if (has_dimension(d)) compute_range(d);
}

void TVector_Dynamic_System::draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) {
    previewing = true;
    last_index = -1;
    if (size < 2) return;
    const int width = right - left;
    const int height = bottom - top;
    // get_min and get_max take no dimension, so it is selected before them. Drawing leaves Y as
    // the current dimension, or Z where there is one.
    set_dimension(dimension_x);
    const long double x_low = get_min(), x_high = get_max();
    set_dimension(dimension_y);
    const long double y_low = get_min(), y_high = get_max();
    const bool coloured_depth = has_dimension(dimension_z);
    long double z_low = 0, z_high = 1;
    const TColor_Implementation& palette = color_palette();
    const int colours = palette.color_count();
    if (coloured_depth) {
        set_dimension(dimension_z);
        z_low = get_min();
        z_high = get_max();
    }
    // previewing is tested again after process_events, so a handler that clears it ends the loop
    // before the next element.
    for (std::int32_t i = 1; i <= size && previewing; ++i) {
        set_dimension(dimension_x);
        // The reads of element i cost one step together: the first moves the orbit on, the others
        // return the held point in another dimension.
        const int px = left + map_to_pixels(0, width, get_value(i), x_low, x_high);
        set_dimension(dimension_y);
        const int py = top + height - map_to_pixels(0, height, get_value(i), y_low, y_high);
        TColor point_colour = colour;
        if (coloured_depth) {
            set_dimension(dimension_z);
            point_colour = palette.palette_color(map_to_pixels(1, colours, get_value(i), z_low, z_high));
        }
        // In line mode the first element only places the pen. A later one draws the segment that
        // ends at it, in its own colour.
        if (!plot_lines) {
            canvas.set_pixel(px, py, point_colour);
        } else if (i == 1) {
            canvas.move_to(px, py);
        } else {
            canvas.set_pen_color(point_colour);
            canvas.line_to(px, py);
        }
        // Icons are too small to be worth stopping; a preview must stay responsive to its Stop button.
        if (width >= 33) process_events();
    }
    last_index = -1;
}

void TVector_Dynamic_System::write_parameter_lines(TText_Writer& file,
                                                   const std::array<long double, 8>& values) const {
    // p_x0 is 1, so X0 takes values[0] and e takes values[7]. The size is left out of these lines.
    for (int p = p_x0; p < parameter_count; ++p)
        file.write_line(std::string(parameter_names[p]) + " = " + format_sci23(values[p - p_x0]));
    file.write_line("[End]");
    file.write_line();
}

// The end of the file closes the block as well as "[End]" does. A parameter without a line keeps
// the value it had.
void TVector_Dynamic_System::read_parameter_lines(TText_Reader& file) {
    while (!file.eof()) {
        std::string line = file.read_line();
        std::string key = split_at(line, '=');
        if (key == "[End]") return;
        set_parameter(key, parse_real(line));
    }
}

void TVector_Dynamic_System::write_section(TText_Writer& file) {
    TVector::write_section(file);
    std::array<long double, 8> values;
    for (int p = p_x0; p < parameter_count; ++p)
        values[p - p_x0] = parameter_values[p];
    write_parameter_lines(file, values);
}

void TVector_Dynamic_System::read_section(TText_Reader& file) {
    TVector::read_section(file);
    read_parameter_lines(file);
}
