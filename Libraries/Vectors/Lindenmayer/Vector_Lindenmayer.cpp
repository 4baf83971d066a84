/*
 * Presents the lines of an L-system as a vector of numbers: a line gives two elements, its start
 * and its end, and the current dimension selects x or y. A new tree is built aside and replaces
 * the old one once it has succeeded, together with a size of twice its line count. Depth and angle
 * are inputs of a build, so changing them alters no drawing until the rules are built again.
 * Sections of text carry these settings, the name and the rules, and reading one builds the tree
 * anew.
 */
#include "Vector_Lindenmayer.h"

#include "Checked.h"
#include "Lindenmayer_Error.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"

#include <optional>

namespace {

const char* const lindenmayer_type_word = "Lindenmayer";
const char* const unknown_parameter_text = "Unknown parameter for a Lindenmayer vector: ";

} // namespace

TLindenmayer_Vector::TLindenmayer_Vector(std::int32_t size) : TVector(size) {
    // No tree exists yet, so reading values or rules raises an error until a build or a read
    // section has supplied one.
    set_defaults();
}

void TLindenmayer_Vector::set_defaults() {
    type_word = lindenmayer_type_word;
    name = type_word;
    depth = 4;
    angle = real48(25.7L);
    dimensions = {true, true, false};
    set_dimension(dimension_y);
    colour = clGreen;
}

const TTree& TLindenmayer_Vector::require_tree() const {
    if (!tree) throw ELindenmayerError(format_text(no_drawing_text, name.c_str()));
    return *tree;
}

long double TLindenmayer_Vector::get_value(std::int32_t index) {
    const TTree& drawing = require_tree();
    if (size < 1) throw ELindenmayerError(format_text(empty_drawing_text, name.c_str()));
    // Remainder and quotient truncate toward zero, so an index below 1 reaches get_line's own check.
    const std::int64_t b = (static_cast<std::int64_t>(index) - 1) % size;
    const TLine& line = drawing.get_line(checked_narrow<std::int32_t>(b / 2));
    const bool start = b % 2 == 0;
    switch (current_dimension) {
    case dimension_x:
        return start ? line.x1 : line.x2;
    case dimension_y:
        return start ? line.y1 : line.y2;
    default:
        return 0;
    }
}

void TLindenmayer_Vector::update() {
    compute_range(dimension_x);
    compute_range(dimension_y);
}

void TLindenmayer_Vector::build_rules(const std::vector<std::string>& rule_lines) {
    // Uses the depth and angle set beforehand. The build and the size calculation can both throw,
    // so they come before the assignment and a failure leaves the old tree and size in place.
    auto built = std::make_unique<TTree>(rule_lines, angle, depth);
    const std::int32_t new_size = checked_mul<std::int32_t>(built->line_count(), 2);
    tree = std::move(built);
    set_size(new_size);
}

std::vector<std::string> TLindenmayer_Vector::rule_list() const {
    return require_tree().rule_list();
}

void TLindenmayer_Vector::set_depth_and_angle(std::int16_t new_depth, long double new_angle) {
    // Rounding throws on a NaN or an overflow, so it is done before either field changes.
    const TReal48 stored = real48(new_angle);
    depth = new_depth;
    angle = stored;
}

bool TLindenmayer_Vector::set_parameter(const std::string& parameter, long double value) {
    std::int16_t new_depth = depth;
    long double new_angle = angle;
    if (parameter == "Depth")
        new_depth = round_to<std::int16_t>(value);
    else if (parameter == "Angle")
        new_angle = value;
    else {
        show_message(unknown_parameter_text + parameter);
        return true;
    }
    // The rules come from the present tree, so a vector that was never built raises here, before
    // anything is changed.
    const std::vector<std::string> rules = rule_list();
    const std::int16_t old_depth = depth;
    const TReal48 old_angle = angle;
    set_depth_and_angle(new_depth, new_angle);
    try {
        build_rules(rules);
    } catch (...) {
        // build_rules keeps the old tree when it fails, so restoring these two fields makes
        // settings and drawing agree again.
        depth = old_depth;
        angle = old_angle;
        throw;
    }
    return true;
}

// Two elements a line: the largest drawing the budget allows is still a vector the reader takes back.
static_assert(2LL * TLindenmayer_Budget{}.max_lines <= largest_vector_size);

void TLindenmayer_Vector::read_section(TText_Reader& file) {
    // Outside the try block, so an error of the base part reaches the caller instead of causing
    // the section to be skipped.
    TVector::read_section(file);
    bool at_end = false;
    try {
        // Optional, so that a missing key can be told from one that was read; the vector then
        // keeps its present value.
        std::optional<std::int16_t> read_depth;
        std::optional<TReal48> read_angle;
        std::string axiom, read_name;
        while (!file.eof()) {
            std::string line = file.read_line();
            const std::string key = split_at(line, '=');
            if (key == "[Start Rules]") break;
            if (key == "Depth")
                read_depth = checked_narrow<std::int16_t>(parse_int64(line));
            else if (key == "Angle")
                read_angle = real48(parse_real(line));
            else if (key == "Axiom")
                axiom = line;
            else if (key == "Name")
                read_name = line;
        }
        const std::int16_t new_depth = read_depth.value_or(depth);
        const TReal48 new_angle = read_angle.value_or(angle);
        std::unique_ptr<TTree> built;
        if (!file.eof() && !axiom.empty()) {
            // TTree expects the axiom as the first line and the rules after it; empty lines are
            // dropped, as they would become productions with an empty head.
            std::vector<std::string> rule_lines{axiom};
            std::string line = file.read_line();
            for (;;) {
                if (!line.empty()) rule_lines.push_back(line);
                line = file.read_line();
                if (line == "[End]" || file.eof()) break;
            }
            // Set before the build: if that throws, the section's lines have been consumed
            // already, and skipping to an "[End]" would swallow the next vector.
            at_end = true;
            built = std::make_unique<TTree>(rule_lines, new_angle, new_depth);
        }
        // Nothing above changed the vector: it takes the section only once all of it was understood.
        const std::int32_t new_size = built ? checked_mul<std::int32_t>(built->line_count(), 2) : size;
        if (!read_name.empty()) name = read_name;
        depth = new_depth;
        angle = new_angle;
        if (built) {
            tree = std::move(built);
            set_size(new_size);
        }
    } catch (const std::exception&) {
        // A section this kind cannot use is skipped as a whole; the vector stays as it was, and the
        // lines up to its end are not taken for the next vector.
        while (!at_end && !file.eof())
            at_end = trim_blanks(file.read_line()) == "[End]";
    }
}

// The keys and the bracketed markers are those that read_section compares with, so both methods
// must change together. The settings have to precede "[Start Rules]", where the reader stops
// looking for keys.
void TLindenmayer_Vector::write_section(TText_Writer& file) {
    TVector::write_section(file);
    file.write_line("Depth = " + format_d(depth));
    file.write_line("Angle = " + format_g(angle));
    file.write_line("Name  = " + name);
    // A vector that was never built is written with no axiom, and is read back as never built.
    file.write_line("Axiom = " + (tree ? tree->get_start_symbol().name : std::string()));
    file.write_line();
    file.write_line("[Start Rules]");
    if (tree)
        for (const Tproduction& production : tree->get_productions())
            file.write_line(production.rule_text());
    file.write_line("[End]");
    file.write_line();
}

int TLindenmayer_Vector::edit() {
    // Raises for a vector without a tree before the base class starts the edit.
    require_tree();
    return TVector::edit();
}

void TLindenmayer_Vector::draw(TCanvas& canvas, TColor pen, int left, int top, int right, int bottom) {
    // Comes before the tree is required, so a vector without a complete line draws nothing instead
    // of raising.
    if (size < 2) return;
    require_tree();
    previewing = true;
    canvas.set_pen_color(pen);
    canvas.set_pen_width(1);
    const int width = right - left;
    const int height = bottom - top;
    // Elements k and k + 1 are the two ends of a line. The flag is tested again for each line, so
    // code run by process_events can end a long drawing by clearing it.
    for (std::int64_t k = 1; k < size && previewing; k += 2) {
        const auto first = static_cast<std::int32_t>(k);
        // The dimension is state that get_value depends on, so both x values are fetched before
        // switching to y. The vector is left with y as its current dimension.
        set_dimension(dimension_x);
        long double from = real48(get_value(first)), to = real48(get_value(first + 1));
        const int xa = left + map_to_pixels(0, width, from, get_min(), get_max());
        const int xb = left + map_to_pixels(0, width, to, get_min(), get_max());
        set_dimension(dimension_y);
        from = real48(get_value(first));
        to = real48(get_value(first + 1));
        const int ya = top + map_to_pixels(0, height, from, get_min(), get_max());
        const int yb = top + map_to_pixels(0, height, to, get_min(), get_max());
        canvas.move_to(xa, ya);
        canvas.line_to(xb, yb);
        // Drawings narrower than 33 pixels are finished without handling events in between.
        if (width >= 33) process_events();
    }
}

std::vector<std::string> palette_rule_lines() {
    return {"F", "F = F [ + F ] F [ - F ] F "};
}

std::unique_ptr<TLindenmayer_Vector> make_palette_lindenmayer() {
    auto vector = std::make_unique<TLindenmayer_Vector>(0);
    // Built at the default depth 4: the rule turns one F into five, which gives 5^4 = 625 lines
    // and a size of 1250.
    vector->build_rules(palette_rule_lines());
    return vector;
}

std::string lindenmayer_file_text(TLindenmayer_Vector& vector) {
    const std::string own_name = vector.get_name();
    // write_section writes the vector's own name, so it is replaced for the duration of the call
    // and put back on both the normal and the error path.
    vector.set_name(lindenmayer_type_word);
    TText_Writer writer;
    try {
        vector.write_section(writer);
    } catch (...) {
        vector.set_name(own_name);
        throw;
    }
    vector.set_name(own_name);
    return writer.text();
}

void write_lindenmayer_file(TLindenmayer_Vector& vector, const std::string& path) {
    // The text is complete before the file is written, so an error in producing it leaves the path
    // untouched.
    write_file_atomically(path, lindenmayer_file_text(vector));
}

std::unique_ptr<TLindenmayer_Vector> read_lindenmayer_text(const std::string& text) {
    TText_Reader reader = TText_Reader::from_text(text);
    reader.read_line(); // the header: the section's own lines carry everything that is kept
    auto vector = std::make_unique<TLindenmayer_Vector>(0);
    // Standard exceptions from the lines of the section are caught in there, so unusable rules
    // give a vector without a tree, not an error from this call.
    vector->read_section(reader);
    return vector;
}

std::unique_ptr<TLindenmayer_Vector> read_lindenmayer_file(const std::string& path) {
    return read_lindenmayer_text(read_file_bytes(path));
}
