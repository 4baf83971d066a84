#pragma once
// The "Insert function" importer: one period of a sine or cosine, or uniform random numbers.
#include "Data_Vector.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

enum class TFunction_Kind { sinus, cosinus, random };

// The entries of the dialog's list, in its order; the vector is named after its entry.
extern const std::array<const char*, 3> function_names;
std::optional<TFunction_Kind> find_function_kind(const std::string& name);

// size_field is checked for 10..30000 (an invalid entry shows its message and gives 10). The sine
// and cosine step by 6.28 / size per element; Random reseeds the shared generator from the clock.
std::unique_ptr<TData_Vector> function_vector(TFunction_Kind kind, const std::string& size_field);
