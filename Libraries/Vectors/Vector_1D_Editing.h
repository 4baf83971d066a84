#pragma once
// What the one-dimensional editor does besides showing widgets: the fields it opens with, applying
// them, Reset, the preview run and the regeneration after the dialog closes. The dialog calls these.
#include "Vector_1D.h"

#include <string>
#include <vector>

struct T1D_Editor_Field {
    std::string label;
    std::string text;
};

// Sets entry 0 to the current size and returns Size and the visible parameters, values in "%g" form.
std::vector<T1D_Editor_Field> open_1d_editor(T1D_Vector& vector);
// Stores the texts (Size first, then the visible parameters in order) into their entries and resizes
// to the rounded Size. A text that is not a number raises EConvertError; the entries before it keep
// their new values.
void apply_1d_editor_fields(T1D_Vector& vector, const std::vector<std::string>& texts);
// Back to the kind's defaults with 1000 elements (fewer where a kind cannot have that many), under
// the same name.
void reset_1d_vector(T1D_Vector& vector);
// After the dialog closed, whatever the button: regenerate, rescan, and answer the dialog result.
int finish_1d_edit(T1D_Vector& vector, int result);
// Draws the vector with the field values into the whole canvas, then puts the parameters, the size
// and the range back. An error is shown as a message and answered false.
bool preview_1d_vector(T1D_Vector& vector, const std::vector<std::string>& texts, TCanvas& canvas);
