#pragma once
// The one error class of L-systems and the texts it carries, so that every message lives in one place.
#include "Exceptions.h"

VELUTONE_EXCEPTION(ELindenmayerError, Exception);

extern const char* const too_few_rules_text;        // no %
extern const char* const unknown_symbol_text;       // %s: the symbol's name
extern const char* const stack_overflow_text;       // %d: the stack's size
extern const char* const stack_underflow_text;      // no %
extern const char* const illegal_line_access_text;  // %d: the index asked for
extern const char* const negative_depth_text;       // %d: the depth asked for
extern const char* const too_many_lines_text;       // %d: the line budget
extern const char* const too_many_steps_text;       // %lld: the step budget
extern const char* const no_drawing_text;           // %s: the vector's name
extern const char* const empty_drawing_text;        // %s: the vector's name
extern const char* const malformed_production_text; // %d: line number from 1
extern const char* const duplicate_head_text;       // %s: the head
