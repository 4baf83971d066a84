/*
 * Editor fields are filled from a vector as text, and on OK the texts are parsed and stored back
 * in it. For dynamic systems the parameters go through one indexed loop, and a preview stores them
 * temporarily before putting the saved numbers back. For user vectors a separate check is meant to
 * run first, so that the dialog can stay open with a message; applying then parses the texts
 * again.
 */
#include "Dynamic_Editors.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "Vector_Editors.h"
#include "String_Functions.h"
#include "User_Interface.h"

namespace {

using TDS = TVector_Dynamic_System;

// Keeps the numbers themselves rather than their texts, so restoring them after a preview loses no
// digits to formatting.
std::array<long double, TDS::parameter_count> save_parameters(const TDS& vector) {
    std::array<long double, TDS::parameter_count> values;
    for (int p = 0; p < TDS::parameter_count; ++p)
        values[p] = vector.get_parameter(static_cast<TDS::Parameter>(p));
    return values;
}

void restore_parameters(TDS& vector, const std::array<long double, TDS::parameter_count>& values) {
    // Values are read by index but written by name, so parameter_names must follow the order of
    // the Parameter enumeration.
    for (int p = 0; p < TDS::parameter_count; ++p)
        vector.set_parameter(TDS::parameter_names[p], values[p]);
}

std::string two_decimals(long double value) {
    return format_text("%.2f", static_cast<double>(value));
}

} // namespace

TDynamic_Editor_Fields open_dynamic_editor(const TVector_Dynamic_System& vector) {
    TDynamic_Editor_Fields fields;
    for (int p = 0; p < TDS::parameter_count; ++p) {
        fields.texts[p] = format_g(vector.get_parameter(static_cast<TDS::Parameter>(p)));
        // Relies on the parameter order Size, X0, Y0, Z0, a and onwards: subtracting p_x0 gives a
        // dimension, subtracting p_a a constant's position. With two visible parameters a and b
        // pass (0 < 2, 1 < 2) and c does not.
        if (p == TDS::p_size)
            fields.shown[p] = true;
        else if (p <= TDS::p_z0)
            fields.shown[p] = vector.has_dimension(p - TDS::p_x0);
        else
            fields.shown[p] = p - TDS::p_a < vector.get_visible_parameters();
    }
    return fields;
}

void apply_dynamic_editor(TVector_Dynamic_System& vector, const TDynamic_Editor_Fields& fields) {
    for (int p = 0; p < TDS::parameter_count; ++p)
        if (fields.shown[p]) vector.set_parameter(TDS::parameter_names[p], parse_real(fields.texts[p]));
    // Runs after all fields have been stored, so a text that fails to convert leaves the size call
    // unmade. The parameter is a real number and is rounded to a whole element count.
    vector.set_size(round_to<std::int32_t>(vector.get_parameter(TDS::p_size)));
}

void reset_dynamic_system(TVector_Dynamic_System& vector) {
    // Taken before the defaults are set and put back last, so the vector keeps its name through
    // the reset.
    const std::string name = vector.get_name();
    vector.set_defaults();
    vector.resize(1000);
    vector.set_name(name);
}

bool preview_dynamic_system(TVector_Dynamic_System& vector, const TDynamic_Editor_Fields& fields,
                            TCanvas& canvas, TColor background) {
    // Must be saved before the first field is stored, since a text that fails to convert can leave
    // some parameters already replaced.
    const auto saved = save_parameters(vector);
    canvas.fill_rect(0, 0, canvas.width(), canvas.height(), background);
    return run_editor_preview(
        vector,
        [&] {
            for (int p = 0; p < TDS::parameter_count; ++p)
                if (fields.shown[p]) vector.set_parameter(TDS::parameter_names[p], parse_real(fields.texts[p]));
            vector.update();
            vector.draw(canvas, vector.get_colour(), 0, 0, canvas.width() - 1, canvas.height() - 1);
        },
        [&] {
            restore_parameters(vector, saved);
            // Putting the numbers back is not enough: the vector is updated again so that it
            // follows the restored parameters, not the previewed ones.
            vector.update();
        });
}

TUser_Editor_Fields open_user_editor(const TUser_Vector& vector) {
    TUser_Editor_Fields fields;
    fields.size = format_text("%d", vector.get_size());
    fields.plot_lines = vector.get_plot_lines();
    for (int d = 0; d < 3; ++d) {
        if (!vector.formula(d).empty()) fields.formulas[d] = vector.formula(d);
        // Two decimals are all the field keeps: 3.14159 opens as 3.14, and that text is what
        // applying converts.
        fields.initial[d] = two_decimals(vector.get_initial()[d]);
    }
    for (int k = 0; k < 5; ++k)
        fields.constants[k] = two_decimals(vector.get_constants()[k]);
    return fields;
}

// The parsed numbers are thrown away; only a failure matters. The first one is reported, in the
// order initial values, constants, size, Y formula. A formula's syntax is not examined here and
// can still raise an error when applied.
std::optional<std::string> check_user_editor(const TUser_Editor_Fields& fields) {
    try {
        for (const std::string& text : fields.initial)
            parse_real(text);
        for (const std::string& text : fields.constants)
            parse_real(text);
        parse_integer(fields.size);
    } catch (const std::exception& error) {
        return error_text(error) + " (" + error_class_name(error) + ")";
    }
    // A formula of blanks counts as empty. X and Z may be left empty.
    if (trim_blanks(fields.formulas[dimension_y]).empty())
        return "You must at least provide for a formula for Y";
    return std::nullopt;
}

void apply_user_editor(TUser_Vector& vector, const TUser_Editor_Fields& fields) {
    // All numbers are converted into locals before the vector is touched, so one that does not
    // convert leaves it unchanged.
    std::array<long double, 3> initial;
    std::array<long double, 5> constants;
    for (int d = 0; d < 3; ++d)
        initial[d] = parse_real(fields.initial[d]);
    for (int k = 0; k < 5; ++k)
        constants[k] = parse_real(fields.constants[k]);
    const std::int32_t size = parse_integer(fields.size);
    vector.set_plot_lines(fields.plot_lines);
    for (int d = 0; d < 3; ++d)
        vector.assign_formula(d, fields.formulas[d], constants);
    vector.set_state(size, initial, constants);
}
