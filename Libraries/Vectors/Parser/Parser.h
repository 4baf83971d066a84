#pragma once
// TParser: the expression language of user formulas. An expression is parsed once, when it is
// assigned, into a short postfix program; evaluating it reads the variables and allocates nothing, so
// an iterated formula costs only its arithmetic.
//
// The language: decimal numbers with "." (no exponent notation), the variables A to E, X, Y, Z and T,
// + - * / ^ DIV MOD, unary minus, parentheses, the functions SIN COS TAN ARCTAN SINH COSH EXP LN SQRT
// ABS HEAV SIGN ZERO PH RND of one argument and MAX MIN of two (separated by a comma). Names and
// keywords are matched without regard to case, and blanks are not allowed, so that "XDIVY" reads as
// X DIV Y: at each position the longest keyword wins, and any other letter is a variable.
//
// Precedence, from loosest to tightest:
//   + -  (binary, left-associative)
//   * / DIV MOD  (left-associative)
//   unary minus
//   ^  (right-associative: 2^3^2 = 2^9; -2^2 = -4; an exponent may carry its own minus: 2^-1)
// Juxtaposition is not multiplication: "2X" and "2E3" are syntax errors. Function arguments are always
// in parentheses. There is no unary plus.
//
// Meanings that a reader might take otherwise:
//   DIV, MOD  both operands are truncated to 64-bit integers first (beyond that range: EInvalidOp);
//             the quotient truncates, the remainder has the sign of the dividend: -7 MOD 2 = -1.
//   PH(x)     with t = x*pi/2: 2*pi*(t - round(t)), rounding halves to even (64-bit range as above).
//   RND(x)    the integer part of (x times the next uniform number of the shared generator).
//   SINH, COSH  computed as (e^x -+ e^-x)/2.
//
// A syntax error reads "Error parsing expression: " followed by the text from the token that could
// not be read to the end, or the whole text when it ends too early. Blanks, unbalanced brackets and
// too deep nesting are judged on the whole text before parsing and have their own errors.
#include "Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

VELUTONE_EXCEPTION(EMathParserError, Exception);
VELUTONE_EXCEPTION(ESyntaxError, EMathParserError);
VELUTONE_EXCEPTION(EExpressionHasBlanks, EMathParserError);
VELUTONE_EXCEPTION(EExpressionTooComplex, EMathParserError);
VELUTONE_EXCEPTION(ETooManyNestings, EMathParserError);
VELUTONE_EXCEPTION(EMissMatchingBracket, EMathParserError);
VELUTONE_EXCEPTION(EParserInternalError, EMathParserError);

class TParser {
  public:
    // Brackets (of parentheses and function calls) may nest this deep.
    static constexpr int max_nesting = 64;
    // Size of the compiled program and of the evaluation stack it may need.
    static constexpr int max_program_size = 4096;
    static constexpr int max_stack_depth = 256;

    TParser() = default;

    // Parses text and makes it the expression. A malformed text raises an EMathParserError and leaves
    // the previous expression in place. The empty text clears the expression.
    void set_expression(const std::string& text);
    // The text as it was assigned.
    const std::string& expression() const { return text_; }

    // Variables, by their letter in either case (A-E, X, Y, Z, T). Other letters raise
    // EParserInternalError: they are a mistake of the caller, not of the user.
    void set_variable(char name, double value);
    double variable(char name) const;
    // The same variables by slot, for callers that set them at every evaluation: slot_of looks the
    // letter up once (raising EParserInternalError as above), set_slot is a plain store.
    static int slot_of(char name);
    void set_slot(int slot, double value) { variables_[slot] = value; }

    // Evaluates the expression with the current variables; 0 when no expression was assigned.
    // Faults raise EZeroDivide, EInvalidOp or EOverflow; the result is always finite. RND draws from the
    // program's shared random generator.
    long double value() const;
    long double evaluate() const { return value(); }

    // The compiled form, named here only because the compiler in the source file builds it.
    enum class TOp : std::uint8_t {
        push_constant,
        push_variable,
        negate,
        square,
        add,
        subtract,
        multiply,
        divide,
        int_divide,
        int_modulo,
        power,
        max,
        min,
        sin,
        cos,
        tan,
        arctan,
        sinh,
        cosh,
        exp,
        ln,
        sqrt,
        abs,
        heav,
        sign,
        zero,
        ph,
        rnd,
        // A binary operation whose right operand is a variable or a constant, instead of a push
        // followed by the operation: half the dispatches in typical formulas.
        add_variable,
        subtract_variable,
        multiply_variable,
        divide_variable,
        add_constant,
        subtract_constant,
        multiply_constant,
        divide_constant,
        push_variable_squared,
    };
    struct TInstruction {
        TOp op;
        std::uint16_t operand; // index of the constant or of the variable
    };

  private:
    // One pass over the program, leaving the fault flags as the arithmetic set them.
    long double run() const;
    // A run whose raised flags are this evaluation's own: they become the matching error.
    long double checked_run() const;

    std::string text_;
    bool draws_random_ = false;
    std::vector<TInstruction> program_;
    std::vector<long double> constants_;
    double variables_[9] = {};
};
