#pragma once
// The transforms that derive a data vector from one dimension of any vector, element by element or
// along the sequence. The result stores its numbers, so it no longer depends on the source.
#include "Data_Vector.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class TVector_Container;

enum class TTransform {
    mirror,
    invert,
    add_constant,
    add_cumulative,
    multiply_with_constant,
    difference,
    absolute,
    ln,
    exp,
    sinus,
    cosinus
};

// The function list of the transform dialog, in its order.
extern const std::array<const char*, 11> transform_names;
const char* transform_name(TTransform transform);
std::optional<TTransform> find_transform(const std::string& name);

// The input box a transform asks its argument with; nullopt for those without one.
struct TTransform_Prompt {
    const char* caption;
    const char* label;
    const char* default_text;
};
std::optional<TTransform_Prompt> transform_prompt(TTransform transform);

// The name field after a function or a vector was selected: "Mirror (melody)".
std::string transform_default_name(TTransform transform, const std::string& vector_name);
// The dimension checked when a vector is selected: Y if it has one, else X, else Z.
int transform_default_dimension(const TVector& vector);
// The dialog's X, Y and Z buttons for a selected vector (none: all off, nothing checked).
struct TDimension_Buttons {
    std::array<bool, 3> enabled{};
    std::optional<int> checked;
};
TDimension_Buttons transform_dimension_buttons(const TVector* vector);

// The result of the transform of the source's current dimension, named after the source. argument is
// the prompt's value (ignored by transforms without one). Arithmetic faults raise EZeroDivide,
// EInvalidOp or EOverflow; a result without elements (Difference of one element, an empty source)
// raises EApplication_Error.
std::unique_ptr<TData_Vector> transform_vector(TVector& source, TTransform transform,
                                               long double argument = 0);

// Apply: selects the dimension on the source, asks the prompt (answer, when given, stands for what
// the user typed), transforms and adds the result named name_field (the function name when empty).
// Errors are shown as "This transformation lead to ... No vector has been added." Returns the added
// vector or nullptr.
TVector* apply_transform(TVector_Container& container, TVector& source, TTransform transform, int dimension,
                         const std::string& name_field,
                         const std::optional<std::string>& answer = std::nullopt);
