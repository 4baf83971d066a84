#pragma once
// What the complex-map editor does apart from its widgets: which entries of the parameter block it
// shows, the texts and list choices it opens with, the rule that shows a and b only for a constant
// that uses them, reading the dialog back into a block, and the whole of edit around a modal dialog.
// The dialog keeps one TComplex_Editor_State and moves it to and from its controls.
#include "Vector_Complex_Map.h"

#include <array>
#include <functional>
#include <string>

// No entry selected in a drop-down list.
constexpr int no_choice = -1;

struct TComplex_Editor_State {
    // One flag per entry of the block: its control takes part in showing and reading.
    std::array<bool, 12> field_visible{};
    // The edit fields' texts; the method and initialization entries use the choices below instead.
    std::array<std::string, 12> texts;
    int method_choice = no_choice;
    int initialization_choice = no_choice;
    // A stored choice beyond the list hides the list and its label.
    bool method_box_shown = true;
    bool initialization_box_shown = true;
    TParameter_Block saved_parameters{};
};

// Every entry visible except the a, b, c beyond the kind's visible_parameters.
TComplex_Editor_State create_complex_editor(int visible_parameters);
// The block into the state: "%g" texts, the two choices, then the initialization rule.
void show_parameters(TComplex_Editor_State& state, const TParameter_Block& block);
// The rule behind the initialization list: "Julia" and "Random" use a and b, "Mandelbrot" (or no
// choice) does not; any other index leaves the fields as they are.
void apply_initialization_rule(TComplex_Editor_State& state, int choice);
// The visible entries from the state into the block, the rest left as they are; then the iterations
// clamped into 0..255. A text that is not a number raises EConvertError, after the entries before it
// were stored.
void read_parameters(const TComplex_Editor_State& state, TParameter_Block& block);
// Reset: the kind's defaults on the 50 x 50 grid, under the name the vector list knows.
void reset_complex_map(TVector_Complex_Map& vector);
// The whole of edit: the state is filled from the vector, the dialog runs (it answers edit_ok,
// edit_cancel or edit_reset and may change the state), and OK or Reset act on the vector.
int edit_complex_map(TVector_Complex_Map& vector,
                     const std::function<int(TComplex_Editor_State& state)>& run_dialog);
// Preview: the dialog's fields over the saved block, drawn into the canvas; then back to the saved
// block whatever happened. A field that is not a number is reported like any error of the drawing.
void preview_complex_map(TVector_Complex_Map& vector, const TComplex_Editor_State& state, TCanvas& canvas);
