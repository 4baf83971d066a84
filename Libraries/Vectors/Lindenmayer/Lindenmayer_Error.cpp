/*
 * Holds the message texts that ELindenmayerError carries. Those with a placeholder are
 * printf-style formats filled through format_text at the throw, so a placeholder and the type of
 * its argument have to change together.
 */
#include "Lindenmayer_Error.h"

const char* const too_few_rules_text = "You should at least specify a start symbol and one rule";
const char* const unknown_symbol_text = "Unknown symbol (%s) in generate";
const char* const stack_overflow_text = "Exceeding maximum stack of %d";
const char* const stack_underflow_text = "Stack underflow while poping stack";
const char* const illegal_line_access_text = "Illegal access in get_line (%d)";
const char* const negative_depth_text = "Negative depth (%d) in generate; the depth should be 0 or more";
const char* const too_many_lines_text = "Drawing exceeds the maximum of %d lines";
// The step budget is passed as a long long, hence %lld; the line budget is cast to int for its %d.
const char* const too_many_steps_text = "Expansion exceeds the maximum of %lld steps";
const char* const no_drawing_text = "The L-system of %s has not been built";
const char* const empty_drawing_text = "The L-system of %s draws no lines";
const char* const malformed_production_text = "Production is not of type: <symbol> = <production> in line %d";
const char* const duplicate_head_text =
    "Each production should have a unique start symbol. Symbol \"%s\" appears more than one time";
