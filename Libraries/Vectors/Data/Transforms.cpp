/*
 * Applying a transform selects a dimension on the source, obtains an argument if the function
 * needs one, and computes a new vector by reading the source through its element access. Functions
 * of a single element share one loop, while reversal, running sum and difference have their own
 * because they depend on position or neighbours. The result reaches the container only after the
 * whole computation has succeeded; until then an error ends in a message and the container stays
 * as it was.
 */
#include "Transforms.h"

#include "Exceptions.h"
#include "Float_Check.h"
#include "Number_Text.h"
#include "User_Interface.h"
#include "Vector_Container.h"

#include <cmath>

// The order must match the TTransform enumeration: names are looked up by its value, and a found
// index is cast back to it.
const std::array<const char*, 11> transform_names = {
    "Mirror", "Invert", "Add constant", "Add cumulative", "Multiply with constant", "Difference", "Absolute",
    "Ln",     "Exp",    "Sinus",        "Cosinus"};

namespace {

const char* const empty_result_text = size_must_be_bigger_text;

// The argument and the running sum are 48-bit reals, held as doubles.
using real48 = double;

// Mirror subtracts from the argument, so with 10 a value of 3 becomes 7 and with 0 the sign
// changes. Invert, add_cumulative and difference are handled in transform_vector and do not get
// here.
long double element_function(TTransform transform, long double s, real48 argument) {
    switch (transform) {
    case TTransform::mirror:
        return argument - s;
    case TTransform::add_constant:
        return argument + s;
    case TTransform::multiply_with_constant:
        return argument * s;
    case TTransform::absolute:
        return std::fabs(s);
    case TTransform::ln:
        return std::log(s);
    case TTransform::exp:
        return std::exp(s);
    case TTransform::sinus:
        return std::sin(s);
    case TTransform::cosinus:
        return std::cos(s);
    default:
        return s;
    }
}

long double checked_element(TTransform transform, long double s, real48 argument) {
    // Evaluated inside the check so that a fault such as the logarithm of 0 raises an error
    // instead of storing an infinity.
    return float_checked([&] { return element_function(transform, s, argument); });
}

} // namespace

const char* transform_name(TTransform transform) {
    return transform_names[static_cast<size_t>(transform)];
}

// The comparison is exact, including case: "mirror" finds nothing, "Mirror" does.
std::optional<TTransform> find_transform(const std::string& name) {
    for (size_t i = 0; i < transform_names.size(); ++i)
        if (name == transform_names[i]) return static_cast<TTransform>(i);
    return std::nullopt;
}

// An empty answer also tells apply_transform not to ask. The default of 1 leaves values unchanged
// when multiplying but raises them by 1 when adding.
std::optional<TTransform_Prompt> transform_prompt(TTransform transform) {
    switch (transform) {
    case TTransform::mirror:
        return TTransform_Prompt{"Enter mirror", "Value", "0"};
    case TTransform::add_constant:
    case TTransform::multiply_with_constant:
        return TTransform_Prompt{"Enter constant", "Constant", "1"};
    default:
        return std::nullopt;
    }
}

std::string transform_default_name(TTransform transform, const std::string& vector_name) {
    return format_text("%s (%s)", transform_name(transform), vector_name.c_str());
}

int transform_default_dimension(const TVector& vector) {
    if (vector.has_dimension(dimension_y)) return dimension_y;
    if (vector.has_dimension(dimension_x)) return dimension_x;
    return dimension_z;
}

TDimension_Buttons transform_dimension_buttons(const TVector* vector) {
    TDimension_Buttons buttons;
    if (!vector) return buttons;
    // The dimension constants serve directly as indexes into the three buttons, so they must stay
    // within 0..2.
    for (int d = dimension_x; d <= dimension_z; ++d)
        buttons.enabled[d] = vector->has_dimension(d);
    buttons.checked = transform_default_dimension(*vector);
    return buttons;
}

std::unique_ptr<TData_Vector> transform_vector(TVector& source, TTransform transform, long double argument) {
    const std::int32_t n = source.get_size();
    const real48 value = static_cast<real48>(argument);
    // Difference pairs neighbours, so 5 elements give 4 and a single element gives none.
    const std::int32_t result_size = transform == TTransform::difference ? n - 1 : n;
    // A data vector refuses to be empty; so does the result.
    if (result_size < 1) throw EApplication_Error(empty_result_text);
    auto result = std::make_unique<TData_Vector>(result_size);
    result->set_name(source.get_name());
    switch (transform) {
    case TTransform::invert:
        // Reverses the order, not the sign: with 4 elements, element 1 receives source element 4.
        for (std::int32_t i = 1; i <= n; ++i)
            result->set_value(i, source.get_value(n + 1 - i));
        break;
    case TTransform::add_cumulative: {
        real48 sum = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            long double s = source.get_value(i);
            // The first value is taken as it is, later ones are added: 1, 2, 3 become 1, 3, 6. The
            // sum is narrowed to a double at every step, so its rounding carries into the
            // following elements.
            sum = float_checked([&] { return static_cast<real48>(i == 1 ? s : sum + s); });
            result->set_value(i, sum);
        }
        break;
    }
    case TTransform::difference: {
        // Every element is read once, in order, so that sources computing on the fly agree.
        long double previous = source.get_value(1);
        // The earlier element minus the later one: 5, 3, 4 give 2 and -1.
        for (std::int32_t i = 1; i < n; ++i) {
            long double next = source.get_value(i + 1);
            result->set_value(i, float_checked([&] { return previous - next; }));
            previous = next;
        }
        break;
    }
    default:
        for (std::int32_t i = 1; i <= n; ++i)
            result->set_value(i, checked_element(transform, source.get_value(i), value));
        break;
    }
    return result;
}

TVector* apply_transform(TVector_Container& container, TVector& source, TTransform transform, int dimension,
                         const std::string& name_field, const std::optional<std::string>& answer) {
    std::unique_ptr<TData_Vector> result;
    try {
        // Selected before anything is read, because transform_vector works on the source's current
        // dimension. The selection is not put back afterwards, even if a later step fails.
        source.set_dimension(dimension);
        long double argument = 0;
        if (auto prompt = transform_prompt(transform)) {
            std::optional<std::string> typed = answer;
            // The box opens only when the caller gave no answer, so passing one runs the transform
            // without a dialog.
            if (!typed) typed = input_box(prompt->caption, prompt->label, prompt->default_text);
            // A cancelled input box answers its default.
            argument = static_cast<real48>(parse_real(typed ? *typed : prompt->default_text));
        }
        result = transform_vector(source, transform, argument);
    } catch (const std::exception& error) {
        show_message("This transformation lead to " + error_text(error) + " (" + error_class_name(error) +
                     "). No vector has been added.");
        return nullptr;
    }
    // Replaces the source's name, which transform_vector gave the result. From here on errors are
    // no longer caught and reach the caller.
    result->set_name(name_field.empty() ? transform_name(transform) : name_field);
    return container.add_vector(std::move(result));
}
