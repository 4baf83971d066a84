#pragma once
// The number generator: runs of integers from Begin to End by Increment, repeated Iterations times,
// leaving out every Skip-th position of a run, optionally with white or brown noise added.
#include "Data_Vector.h"

#include <memory>
#include <string>

enum class TNoise_Mode { none, white, brown };

// The dialog's fields as typed, with its defaults.
struct TNumber_Generator_Fields {
    std::string begin = "0";
    std::string end = "9";
    std::string skip = "0";
    std::string increment = "1";
    std::string iterations = "1";
    // Mean and standard deviation for brown noise.
    std::string low = "0";
    std::string high = "1";
    TNoise_Mode noise = TNoise_Mode::none;
};

// The noise fields' labels and whether they can be typed in: "&Low" and "&High" for white noise,
// "&Mean" and "&Standard deviation" for brown noise; without noise they keep the white labels, off.
struct TNoise_Fields {
    const char* low_label;
    const char* high_label;
    bool enabled;
};
TNoise_Fields noise_fields(TNoise_Mode mode);

// "Number generated", or nullptr when no number results. A field that is not a number raises
// EConvertError; a run that passes the 32-bit range raises EIntOverflow. The noise draws from the
// shared generator without reseeding it.
std::unique_ptr<TData_Vector> generate_numbers(const TNumber_Generator_Fields& fields);
