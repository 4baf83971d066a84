#pragma once
// What the "3D Vector Editor" and the "User Editor" do apart from their widgets: the texts their
// fields open with, which fields are shown, applying the fields on OK, Reset, and the preview run.
// The dialogs only move texts between these structures and their edit fields.
#include "User_Vector.h"
#include "Vector_Dynamic_System.h"

#include <array>
#include <optional>
#include <string>

// The nine fields in the order of TVector_Dynamic_System::parameter_names.
struct TDynamic_Editor_Fields {
    std::array<std::string, TVector_Dynamic_System::parameter_count> texts;
    std::array<bool, TVector_Dynamic_System::parameter_count> shown{};
};

// Size always; X0, Y0, Z0 for the dimensions the vector has; the first visible_parameters of a .. e.
// Texts are the values in the general "%g" form.
TDynamic_Editor_Fields open_dynamic_editor(const TVector_Dynamic_System& vector);
// OK: the shown fields are converted and stored in the order Size, X0, .. e, then the size is set
// from Size. A field that is not a number raises EConvertError after the fields before it were stored.
void apply_dynamic_editor(TVector_Dynamic_System& vector, const TDynamic_Editor_Fields& fields);
// Reset: the defaults and 1000 elements, under the name the vector list knows.
void reset_dynamic_system(TVector_Dynamic_System& vector);
// Preview: clears the paint box, applies the fields, updates and draws over the whole canvas in the
// vector's colour, and in every case puts the nine saved values back and updates again. An error on
// the way is shown as "This combination does not seem to work because of ...". False after an error.
bool preview_dynamic_system(TVector_Dynamic_System& vector, const TDynamic_Editor_Fields& fields,
                            TCanvas& canvas, TColor background = clWhite);

struct TUser_Editor_Fields {
    std::string size;
    bool plot_lines = true;
    std::array<std::string, 3> formulas;
    std::array<std::string, 3> initial;
    std::array<std::string, 5> constants;
};

// The size with "%d", formulas only where one exists, numbers with two decimals.
TUser_Editor_Fields open_user_editor(const TUser_Vector& vector);
// The message that keeps the dialog open, or nothing when OK may close it: a number that does not
// convert ("<text> (<class>)") or an empty Y formula.
std::optional<std::string> check_user_editor(const TUser_Editor_Fields& fields);
// OK after check_user_editor passed: formulas assigned (a malformed one raises the parser's error),
// then set_state with the size, the initial values and the constants.
void apply_user_editor(TUser_Vector& vector, const TUser_Editor_Fields& fields);
