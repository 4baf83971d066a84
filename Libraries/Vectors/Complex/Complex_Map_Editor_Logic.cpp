/*
 * Carries a complex map's parameter block into a dialog state and back. Editing builds a fresh
 * state, fills it from the vector, lets the dialog change it, and writes it back on OK. The
 * visibility flags decide, both when showing and when reading, which entries take part, so an
 * entry hidden at reading keeps the value already in the target block. Preview reads the state
 * over saved_parameters instead, so show_parameters must have run on that state first.
 */
#include "Complex_Map_Editor_Logic.h"

#include "Number_Text.h"
#include "Vector_Editors.h"

#include <cmath>
#include <exception>

namespace {

constexpr int choice_count = 3;

// In the default rounding mode halves go to the even neighbour: 0.5 gives 0, and 2.5 gives 2,
// which is still on the list. NaN fails the comparison and becomes no_choice.
int choice_of_value(long double value) {
    const long double rounded = std::nearbyint(value);
    return rounded >= 0 && rounded < choice_count ? static_cast<int>(rounded) : no_choice;
}

// A value of 3 hides the box, but a negative one does not: it gives no_choice with the box still
// shown.
bool beyond_list(long double value) {
    return std::nearbyint(value) > choice_count - 1;
}

} // namespace

TComplex_Editor_State create_complex_editor(int visible_parameters) {
    TComplex_Editor_State state;
    state.field_visible.fill(true);
    for (int k = 0; k < 3; ++k)
        if (k >= visible_parameters) state.field_visible[static_cast<size_t>(parameter_a + k)] = false;
    return state;
}

void show_parameters(TComplex_Editor_State& state, const TParameter_Block& block) {
    state.saved_parameters = block;
    for (size_t k = 0; k < block.size(); ++k) {
        if (!state.field_visible[k]) continue;
        if (k == parameter_method) {
            state.method_choice = choice_of_value(block[k]);
            state.method_box_shown = !beyond_list(block[k]);
        } else if (k == parameter_initialization) {
            state.initialization_choice = choice_of_value(block[k]);
            state.initialization_box_shown = !beyond_list(block[k]);
        } else {
            state.texts[k] = format_g(block[k]);
        }
    }
    // Runs after the loop, so that a and b, if visible until now, get their texts before the rule
    // may hide them. A later switch to Julia then shows the stored numbers.
    apply_initialization_rule(state, state.initialization_choice);
}

void apply_initialization_rule(TComplex_Editor_State& state, int choice) {
    state.initialization_choice = choice;
    bool uses_constant;
    if (choice == initialization_julia || choice == initialization_random)
        uses_constant = true;
    else if (choice == initialization_mandelbrot || choice == no_choice)
        uses_constant = false;
    else
        return;
    state.field_visible[parameter_a] = uses_constant;
    state.field_visible[parameter_b] = uses_constant;
}

void read_parameters(const TComplex_Editor_State& state, TParameter_Block& block) {
    for (size_t k = 0; k < block.size(); ++k) {
        if (!state.field_visible[k]) continue;
        if (k == parameter_method)
            block[k] = state.method_choice;
        else if (k == parameter_initialization)
            block[k] = state.initialization_choice;
        else
            block[k] = parse_real(state.texts[k]);
    }
    TVector_Complex_Map::clamp_iterations(block);
}

void reset_complex_map(TVector_Complex_Map& vector) {
    const std::string name = vector.get_name();
    vector.set_defaults();
    vector.resize(2500);
    vector.set_name(name);
}

int edit_complex_map(TVector_Complex_Map& vector,
                     const std::function<int(TComplex_Editor_State& state)>& run_dialog) {
    TComplex_Editor_State state = create_complex_editor(vector.get_visible_parameters());
    show_parameters(state, vector.get_parameters());
    const int result = run_dialog(state);
    if (result == edit_ok) {
        // Starting from the vector's own block carries hidden entries over. A text that fails to
        // parse throws before apply_parameters is reached.
        TParameter_Block block = vector.get_parameters();
        read_parameters(state, block);
        vector.apply_parameters(block);
    } else if (result == edit_reset) {
        reset_complex_map(vector);
    }
    return result;
}

void preview_complex_map(TVector_Complex_Map& vector, const TComplex_Editor_State& state, TCanvas& canvas) {
    // A copy, since a failed read can leave it half filled.
    TParameter_Block working = state.saved_parameters;
    std::exception_ptr unreadable;
    try {
        read_parameters(state, working);
    } catch (...) {
        unreadable = std::current_exception();
    }
    if (unreadable) {
        // Reported as an error of the drawing would be; the vector was not touched.
        run_editor_preview(
            vector, [&] { std::rethrow_exception(unreadable); }, [] {});
        return;
    }
    vector.run_preview(canvas, working, state.saved_parameters);
}
