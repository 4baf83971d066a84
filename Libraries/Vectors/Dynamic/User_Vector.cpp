/*
 * Computes the orbit that the user's formulas define and gives it bounds, a drawing and a file
 * section. Reading goes through the inherited get_value, which calls restart and step. Since step
 * copies point into previous before it evaluates the parsers, after get_value(i) point is element
 * i and previous the one before it, or the initial point for i = 1. Both update and draw read in
 * ascending order and work from previous. The constants reach the parsers in assign_formula alone,
 * so new constants take effect once the formulas are assigned again.
 */
#include "User_Vector.h"

#include "Colors.h"
#include "String_Functions.h"
#include "User_Interface.h"
#include "Vector_Info.h"

namespace {

constexpr std::array<const char*, 3> formula_keys = {"X", "Y", "Z"};
// Same order as the constants array: A takes constants[0] and E takes constants[4].
constexpr std::array<char, 5> constant_letters = {'A', 'B', 'C', 'D', 'E'};

// Looked up once: every step sets these four in each formula.
const int slot_t = TParser::slot_of('T'), slot_x = TParser::slot_of('X'), slot_y = TParser::slot_of('Y'),
          slot_z = TParser::slot_of('Z');

} // namespace

// The defaults leave a size of 1000. A wanted size of 0 or less keeps it, and the test spares the
// message that resize shows for such a count.
TUser_Vector::TUser_Vector(std::int32_t wanted_size) : TVector_Dynamic_System(wanted_size) {
    set_defaults();
    if (wanted_size > 0) resize(wanted_size);
}

void TUser_Vector::set_defaults() {
    TVector_Dynamic_System::set_defaults();
    type_word = "User defined";
    name = type_word;
    set_state(1000, {}, {});
    colour = clRed;
    dimensions = {false, true, false};
    current_dimension = dimension_y;
}

void TUser_Vector::set_state(std::int32_t new_size, const std::array<long double, 3>& new_initial,
                             const std::array<long double, 5>& new_constants) {
    initial = new_initial;
    constants = new_constants;
    resize(new_size);
    // reset moves the point but leaves last_index alone, so the next line marks the held point as
    // belonging to no element.
    reset();
    last_index = -1;
}

void TUser_Vector::reset() {
    previous = point = initial;
}

void TUser_Vector::assign_formula(int d, const std::string& typed,
                                  const std::array<long double, 5>& for_constants) {
    formulas[d] = typed;
    if (typed.empty()) {
        dimensions[d] = false;
        return;
    }
    // The language has no blanks; the user's spacing is kept for the file and the editor only.
    parsers[d].set_expression(remove_blanks(typed));
    for (int k = 0; k < 5; ++k)
        parsers[d].set_variable(constant_letters[k], static_cast<double>(for_constants[k]));
    dimensions[d] = true;
    current_dimension = d;
    last_index = -1;
}

void TUser_Vector::step() {
    // last_index still names the element before: after element 2 this gives t = 3, and without an
    // X formula point[0] becomes 3.
    const std::int32_t t = last_index + 1;
    previous = point;
    // Every formula sees the point before the step, not the new values of the others.
    for (TParser& parser : parsers) {
        parser.set_slot(slot_t, t);
        parser.set_slot(slot_x, static_cast<double>(previous[0]));
        parser.set_slot(slot_y, static_cast<double>(previous[1]));
        parser.set_slot(slot_z, static_cast<double>(previous[2]));
    }
    point[0] = dimensions[0] ? parsers[0].value() : t;
    // Without a formula Y and Z keep the value that restart gave them, and the other formulas read
    // that value.
    if (dimensions[1]) point[1] = parsers[1].value();
    if (dimensions[2]) point[2] = parsers[2].value();
}

void TUser_Vector::update() {
    last_index = -1;
    get_value(1);
    // Element 1 is held, so previous is the initial point. Because min and max start out equal, a
    // value below min can't also be above max, and the else further down loses nothing.
    for (int d = 0; d < 3; ++d)
        min[d] = max[d] = previous[d];
    for (std::int32_t k = 1; k <= size; ++k) {
        get_value(k);
        for (int d = 0; d < 3; ++d) {
            // Without a formula X is the index, whose bounds are known without a scan.
            if (d == dimension_x && !dimensions[d]) continue;
            if (previous[d] < min[d])
                min[d] = previous[d];
            else if (previous[d] > max[d])
                max[d] = previous[d];
        }
    }
}

void TUser_Vector::draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) {
    last_index = -1;
    const TVector_Info& info = vector_info();
    // Bounds as the range option gives them, without selecting a dimension that may not exist.
    auto low = [&](int d) { return static_cast<double>(info.global_range ? info.global_min[d] : min[d]); };
    auto high = [&](int d) { return static_cast<double>(info.global_range ? info.global_max[d] : max[d]); };
    const bool has_x = dimensions[dimension_x];
    const double x_low = has_x ? low(dimension_x) : 1, x_high = has_x ? high(dimension_x) : size;
    const double y_low = low(dimension_y), y_high = high(dimension_y);
    const bool coloured_depth = dimensions[dimension_z];
    const double z_low = coloured_depth ? low(dimension_z) : 0,
                 z_high = coloured_depth ? high(dimension_z) : 0;
    if (size < 2) return;
    const int width = right - left;
    const int height = bottom - top;
    const TColor_Implementation& palette = color_palette();
    const int colours = palette.color_count();
    auto pixel_x = [&](long double x) { return left + map_to_pixels(0, width, x, x_low, x_high); };
    // Canvas rows grow downward, so the mapped height is taken off the bottom edge.
    auto pixel_y = [&](long double y) { return top + height - map_to_pixels(0, height, y, y_low, y_high); };
    for (std::int32_t i = 1; i <= size; ++i) {
        get_value(i);
        const int x0 = pixel_x(previous[0]), y0 = pixel_y(previous[1]);
        TColor point_colour = colour;
        if (coloured_depth)
            point_colour = palette.palette_color(map_to_pixels(0, colours, previous[2], z_low, z_high));
        // previous and point are neighbours, so a segment needs nothing kept from the last turn.
        // It takes the colour of the point it starts from.
        if (plot_lines) {
            canvas.set_pen_color(point_colour);
            canvas.move_to(x0, y0);
            canvas.line_to(pixel_x(point[0]), pixel_y(point[1]));
        } else {
            canvas.set_pixel(x0, y0, point_colour);
        }
        if (width >= 33) process_events();
    }
    last_index = -1;
}

void TUser_Vector::write_section(TText_Writer& file) {
    // The version of TVector is called, not that of TVector_Dynamic_System, because the numbers
    // are in initial and constants here, not in parameter_values. Two blocks follow, both closed
    // by "[End]": the numbers, then the formulas with the plot mode.
    TVector::write_section(file);
    write_parameter_lines(file, {initial[0], initial[1], initial[2], constants[0], constants[1], constants[2],
                                 constants[3], constants[4]});
    for (int d = 0; d < 3; ++d)
        file.write_line(std::string(formula_keys[d]) + "  = " + formulas[d]);
    file.write_line(plot_lines ? "Plot = On" : "Plot = Off");
    file.write_line("[End]");
    file.write_line();
}

void TUser_Vector::read_section(TText_Reader& file) {
    TVector::read_section(file);
    read_parameter_lines(file);
    initial = {parameter(p_x0), parameter(p_y0), parameter(p_z0)};
    constants = {parameter(p_a), parameter(p_b), parameter(p_c), parameter(p_d), parameter(p_e)};
    std::array<std::string, 3> typed;
    while (!file.eof()) {
        std::string line = file.read_line();
        // The lines are written with blanks around the equals sign, so the comparisons below rely
        // on split_at to drop them from key and value.
        const std::string key = split_at(line, '=');
        if (key == "[End]") break;
        for (int d = 0; d < 3; ++d)
            if (key == formula_keys[d]) typed[d] = line;
        if (key == "Plot") plot_lines = line == "On";
    }
    // All three are assigned, so a formula missing from the file is empty here and takes its
    // dimension away. With X and Y present, Y is assigned last and ends up as the current
    // dimension.
    for (int d = 0; d < 3; ++d)
        assign_formula(d, typed[d], constants);
}
