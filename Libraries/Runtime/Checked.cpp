/*
 * Holds the messages of the integer range, overflow and division errors.
 */
#include "Checked.h"

const char* const range_check_error_text = "Range check error";
const char* const integer_overflow_text = "Integer overflow";
const char* const division_by_zero_text = "Division by zero";
