/*
 * Carries values between a one-dimensional vector's parameter entries and the texts of its editor.
 * Opening turns entries into texts, and applying parses them back and then resizes the vector.
 * Finishing and previewing both call generate before update, because update scans the range of the
 * numbers that generate has just made.
 */
#include "Vector_1D_Editing.h"

#include "Checked.h"
#include "Number_Text.h"
#include "Vector_Editors.h"
#include "User_Interface.h"

std::vector<T1D_Editor_Field> open_1d_editor(T1D_Vector& vector) {
    vector.set_parameter_entry(0, vector.get_size());
    std::vector<T1D_Editor_Field> fields;
    for (int i = 0; i <= vector.get_visible_parameters(); ++i)
        fields.push_back({vector.get_parameter_names()[static_cast<size_t>(i)],
                          format_g(vector.get_parameter_values()[static_cast<size_t>(i)])});
    return fields;
}

void apply_1d_editor_fields(T1D_Vector& vector, const std::vector<std::string>& texts) {
    // Surplus texts are ignored and missing ones leave their entries alone: with two visible
    // parameters, entries 0 to 2 at most are written.
    for (size_t i = 0; i < texts.size() && i <= static_cast<size_t>(vector.get_visible_parameters()); ++i)
        vector.set_parameter_entry(static_cast<int>(i), parse_real(texts[i]));
    vector.resize(round_to<std::int32_t>(vector.get_parameter_values()[0]));
}

void reset_1d_vector(T1D_Vector& vector) {
    // set_defaults also replaces the name with the type word, so the name is kept aside.
    const std::string name = vector.get_name();
    vector.set_defaults();
    vector.resize(vector.reset_size());
    vector.set_name(name);
}

int finish_1d_edit(T1D_Vector& vector, int result) {
    vector.generate();
    vector.update();
    return result;
}

bool preview_1d_vector(T1D_Vector& vector, const std::vector<std::string>& texts, TCanvas& canvas) {
    const auto saved = vector.get_parameter_values();
    const std::int32_t saved_size = vector.get_size();
    vector.set_previewing(true);
    canvas.fill_rect(0, 0, canvas.width(), canvas.height(), clWhite);
    return run_editor_preview(
        vector,
        [&] {
            apply_1d_editor_fields(vector, texts);
            vector.generate();
            vector.update();
            vector.draw(canvas, vector.get_colour(), 0, 0, canvas.width() - 1, canvas.height() - 1);
        },
        [&] {
            // The Size field resized the vector, and its range is the preview's: both go back too.
            vector.set_parameter_values(saved);
            vector.resize(saved_size);
            // The series is rebuilt only once parameters and size are both back, so that the range
            // scan sees the old numbers.
            vector.generate();
            vector.update();
        });
}
