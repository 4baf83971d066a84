/*
 * Checks a formula parser in two stages: set_expression() either accepts a text or throws a parser
 * error, and value() computes the accepted formula from the current variables or throws a
 * floating-point error. Three tables cover values, rejected texts and faults of evaluation; the
 * single tests after them cover what carries over from one call to the next, such as the kept
 * expression, the variables, the processor's floating-point flags and the state of the random
 * generator. Tests with RND set that state first, because it is shared outside the parser.
 */
#include "Parser.h"

#include "Random.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

struct TOutcome {
    std::string class_name;
    std::string message;
};

// Catches only Exception and what derives from it; anything else escapes and fails the test. The
// class name is compared as text, so a derived class does not pass for its base.
template <class F> TOutcome outcome_of(F&& action) {
    try {
        action();
    } catch (const Exception& error) {
        return {error.class_name(), error.message()};
    }
    return {"no error", ""};
}

// Variables with distinct values, so that a formula reading the wrong one shows it.
TParser parser_with_variables() {
    TParser parser;
    const std::pair<char, double> values[] = {{'A', 2}, {'B', 3},  {'C', 0.5},  {'D', -4}, {'E', 10},
                                              {'X', 7}, {'Y', -7}, {'Z', 0.25}, {'T', 3}};
    for (auto [name, value] : values)
        parser.set_variable(name, value);
    return parser;
}

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

struct TValue_Case {
    const char* text;
    long double expected;
    // GoogleTest finds this function by argument lookup and names a failing case by its formula
    // instead of dumping the bytes of the struct.
    friend void PrintTo(const TValue_Case& c, std::ostream* out) { *out << c.text; }
};

// Expected values are worked out by hand (A=2 B=3 C=0.5 D=-4 E=10 X=7 Y=-7 Z=0.25 T=3).
const TValue_Case value_cases[] = {
    // precedence and associativity
    {"2+3*4", 14},
    {"2*3+4", 10},
    {"10-4-3", 3},
    {"100/10/5", 2},
    {"(1+2)*(3+4)", 21},
    {"2^3^2", 512},
    {"-2^2", -4},
    {"(-2)^2", 4},
    {"-X^2", -49},
    {"2^3*2", 16},
    {"2*3^2", 18},
    {"2^-1", 0.5},
    {"2^-3^2", 1.0L / 512},
    {"-2^-2", -0.25},
    {"X*-Y", 49},
    {"2--3", 5},
    {"---2", -2},
    {"1-X-Y", 1},
    {"7DIV2*3", 9},
    {"2*7MOD4", 2},
    {"1+7MOD4", 4},
    {"12/4DIV2", 1},
    // DIV and MOD: operands truncated, remainder with the dividend's sign
    {"-7DIV2", -3},
    {"-7MOD2", -1},
    {"7MOD-2", 1},
    {"-7MOD-2", -1},
    {"7DIV-2", -3},
    {"7.9DIV2.9", 3},
    {"7.9MOD2.9", 1},
    {"-7.9DIV2", -3},
    {"0.5DIV3", 0},
    {"-9223372036854775808DIV-1", 0x1p63L},
    {"-9223372036854775808MOD-1", 0},
    // numbers, variables, case
    {"1.5+.5", 2},
    {"5.", 5},
    {"0.125", 0.125},
    {"a+b+c+d+e", 11.5},
    {"A*B*C*D*E", -120},
    {"X+y+Z+t", 3.25},
    {"sin(0)+Cos(0)+ExP(0)", 2},
    // blank-free text: keywords first, single letters are variables
    {"XDIVY", -1},
    {"XMODT", 1},
    {"xmodt", 1},
    {"ADIVB", 0},
    {"2*EXP(X)MODE", 3}, // 2*e^7 = 2193.27
    {"MAX(A,B)MODB", 0},
    {"MAX(A,B)*MIN(A,B)", 6},
    {"MIN(X,Y)", -7},
    {"MAX(X,Y)", 7},
    {"max(-1,min(2,3))", 2},
    {"MAX(1,2)^2", 4},
    {"MIN(MAX(1,2),MAX(3,4))DIVA", 1},
    // functions
    {"SIN(1)", 0.841470984807896506652502321630L},
    {"COS(1)", 0.540302305868139717400936607443L},
    {"TAN(1)", 1.557407724654902230506974807458L},
    {"ARCTAN(1)", 0.785398163397448309615660845820L},
    {"SINH(1)", 1.175201193643801456882381850596L},
    {"SINH(-2)", -3.626860407847018767668213982801L},
    {"COSH(1)", 1.543080634815243778477905620757L},
    {"COSH(-2)", 3.762195691083631459562213477774L},
    {"EXP(1)", 2.718281828459045235360287471353L},
    {"EXP(E)", 22026.46579480671651695790064528L},
    {"LN(E)", 2.302585092994045684017991454684L},
    {"SQRT(2)", 1.414213562373095048801688724210L},
    {"SQRT(X)", 2.645751311064590590501615753639L},
    {"X^2^-1", 2.645751311064590590501615753639L},
    {"ABS(Y)", 7},
    {"ABS(X)", 7},
    {"HEAV(-0.5)", 0},
    {"HEAV(0)", 1},
    {"HEAV(2)", 1},
    {"SIGN(-3)", -1},
    {"SIGN(0)", 0},
    {"SIGN(0.1)", 1},
    {"ZERO(0)", 0},
    {"ZERO(-0.001)", 1},
    {"ZERO(X-7)", 0},
    // PH: t = x*pi/2 less its nearest integer, times 2*pi
    {"PH(1)", -2.696766213269814335184694094316L},   // pi^2 - 4pi
    {"PH(-1)", 2.696766213269814335184694094316L},   // 4pi - pi^2
    {"PH(0.5)", -1.348383106634907167592347047158L}, // pi^2/2 - 2pi
    {"PH(0.2)", 1.973920880217871723766898199976L},  // pi^2/5
    {"PH(0)", 0},
};

// Some rows traced: "2^-3^2" is 2^-(3^2) = 1/512, as powers group from the right and a sign binds
// less tightly than a power. "12/4DIV2" goes from left to right, 3 DIV 2 = 1; doing DIV first
// would give 6. "2*EXP(X)MODE" is read as MOD followed by the variable E, so 2193 MOD 10 = 3.
// Dividing -2^63 by -1 gives 2^63, which a signed 64-bit integer cannot hold.
class Parser_Value : public testing::TestWithParam<TValue_Case> {};

TEST_P(Parser_Value, evaluates_to_the_worked_out_value) {
    TParser parser = parser_with_variables();
    parser.set_expression(GetParam().text);
    long double expected = GetParam().expected;
    // Relative for results above one and absolute below: for EXP(E), about 22026, it allows some
    // 2.2e-13.
    long double tolerance = 1e-17L * std::max(1.0L, std::fabs(expected));
    // The difference is taken in long double and only then narrowed; narrowing both operands first
    // would lose the digits this tolerance is about.
    EXPECT_NEAR(static_cast<double>(parser.value() - expected), 0.0, static_cast<double>(tolerance))
        << GetParam().text;
    // The text comes back as it was given, lower case included.
    EXPECT_EQ(parser.expression(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, Parser_Value, testing::ValuesIn(value_cases));

struct TError_Case {
    std::string text;
    const char* class_name;
    std::string message;
    // Cut to 40 characters, because some texts in the table run to thousands.
    friend void PrintTo(const TError_Case& c, std::ostream* out) { *out << c.text.substr(0, 40); }
};

// The pair sits on either side of the nesting limit. Both are balanced, so the second can be
// refused only for its depth.
const std::string nested_64 = repeated("(", 64) + "X" + repeated(")", 64);
const std::string nested_65 = repeated("(", 65) + "X" + repeated(")", 65);

// The rows also fix which error wins: "(X +1" has a blank and an open bracket and is reported for
// the blank. Syntax messages quote the text from where reading stopped: in "ATAN(1)" the A is
// taken as a variable and "TAN(1)" is left over. If an operand is absent at the end, as in "2+",
// the whole text is quoted. A 1 with 5000 zeros exceeds the range of an 80-bit number.
const TError_Case error_cases[] = {
    {"X +1", "EExpressionHasBlanks", "Expression has blanks"},
    {"X\t+1", "EExpressionHasBlanks", "Expression has blanks"},
    {"(X +1", "EExpressionHasBlanks", "Expression has blanks"},
    {"(X+1", "EMissMatchingBracket", "Missing brackets in expression"},
    {"X+1)", "EMissMatchingBracket", "Missing brackets in expression"},
    {")X(", "EMissMatchingBracket", "Missing brackets in expression"},
    {"MAX(X,Y", "EMissMatchingBracket", "Missing brackets in expression"},
    {nested_65, "ETooManyNestings", "Expression contains too many nestings"},
    {repeated("SIN(", 65) + "X" + repeated(")", 65), "ETooManyNestings",
     "Expression contains too many nestings"},
    {repeated("X+", 3000) + "X", "EExpressionTooComplex", "Expression is too complex"},
    {repeated("X^", 300) + "X", "EExpressionTooComplex", "Expression is too complex"},
    {"2+", "ESyntaxError", "Error parsing expression: 2+"},
    {"X^", "ESyntaxError", "Error parsing expression: X^"},
    {"2+*3", "ESyntaxError", "Error parsing expression: *3"},
    {"2X", "ESyntaxError", "Error parsing expression: X"},
    {"2E3", "ESyntaxError", "Error parsing expression: E3"},
    {"XY", "ESyntaxError", "Error parsing expression: Y"},
    {"(X)(Y)", "ESyntaxError", "Error parsing expression: (Y)"},
    {"Q+1", "ESyntaxError", "Error parsing expression: Q+1"},
    {"SINX", "ESyntaxError", "Error parsing expression: X"},
    {"ATAN(1)", "ESyntaxError", "Error parsing expression: TAN(1)"},
    {"MAX(1)", "ESyntaxError", "Error parsing expression: )"},
    {"SIN(1,2)", "ESyntaxError", "Error parsing expression: ,2)"},
    {"MAX(1,2,3)", "ESyntaxError", "Error parsing expression: ,3)"},
    {"()", "ESyntaxError", "Error parsing expression: )"},
    {"1,2", "ESyntaxError", "Error parsing expression: ,2"},
    {"1..2", "ESyntaxError", "Error parsing expression: .2"},
    {".", "ESyntaxError", "Error parsing expression: ."},
    {"+1", "ESyntaxError", "Error parsing expression: +1"},
    {"DIV", "ESyntaxError", "Error parsing expression: DIV"},
    {"2DIV", "ESyntaxError", "Error parsing expression: 2DIV"},
    {"1#2", "ESyntaxError", "Error parsing expression: #2"},
    {"X\xe9", "ESyntaxError", "Error parsing expression: \xe9"},
    {"1" + std::string(5000, '0'), "ESyntaxError", "Error parsing expression: 1" + std::string(5000, '0')},
};

class Parser_Error : public testing::TestWithParam<TError_Case> {};

TEST_P(Parser_Error, is_rejected_with_its_class_and_text) {
    TParser parser;
    TOutcome got = outcome_of([&] { parser.set_expression(GetParam().text); });
    EXPECT_EQ(got.class_name, GetParam().class_name) << GetParam().text.substr(0, 80);
    EXPECT_EQ(got.message, GetParam().message) << GetParam().text.substr(0, 80);
    // The second pass checks the base class, which the comparison of names above cannot show. Any
    // other type of exception leaves the test body and fails it.
    try {
        parser.set_expression(GetParam().text);
    } catch (const EMathParserError&) {
        return;
    }
    ADD_FAILURE() << "not an EMathParserError";
}

INSTANTIATE_TEST_SUITE_P(Table, Parser_Error, testing::ValuesIn(error_cases));

struct TFault_Case {
    const char* text;
    const char* class_name;
    friend void PrintTo(const TFault_Case& c, std::ostream* out) { *out << c.text; }
};

// Faults of the evaluation: assigning succeeds (constant parts are not computed in advance when
// they fault), reading the value raises every time.
const TFault_Case fault_cases[] = {
    {"1/0", "EZeroDivide"},
    {"X/0", "EZeroDivide"},
    {"(X-7)/0", "EInvalidOp"},
    {"X/(T-3)", "EZeroDivide"},
    {"0/0", "EInvalidOp"},
    {"5DIV0", "EZeroDivide"},
    {"XMOD0.5", "EZeroDivide"},
    {"XDIV(T-3)", "EZeroDivide"},
    {"LN(0)", "EZeroDivide"},
    {"LN(-1)", "EInvalidOp"},
    {"LN(Y)", "EInvalidOp"},
    {"SQRT(-1)", "EInvalidOp"},
    {"SQRT(Y)", "EInvalidOp"},
    {"0^-1", "EZeroDivide"},
    {"(-8)^(1/3)", "EInvalidOp"},
    {"EXP(20000)", "EOverflow"},
    {"EXP(X*3000)", "EOverflow"},
    {"10^5000", "EOverflow"},
    {"EXP(X*1000)^2", "EOverflow"},
    {"SINH(20000)", "EOverflow"},
    {"COSH(-20000)", "EOverflow"},
    // a fault inside is not hidden by what comes after it
    {"ZERO(SQRT(-1))", "EInvalidOp"},
    {"HEAV(LN(0))", "EZeroDivide"},
    {"1/EXP(20000)", "EOverflow"},
    {"MIN(EXP(X*3000),1)", "EOverflow"},
    // integer operands beyond 64 bits
    {"9223372036854775808DIV1", "EInvalidOp"},
    {"1MOD-9223372036854775809", "EInvalidOp"},
    {"PH(10000000000000000000)", "EInvalidOp"},
};

// Some rows traced: with X = 7, "(X-7)/0" is 0/0 and thus an invalid operation, while "X/0" is a
// division by zero. "XMOD0.5" truncates its divisor to 0. "EXP(X*1000)^2" overflows only when
// squared, as e^7000 still fits 80 bits and e^14000 does not. "1/EXP(20000)" would end in a plain
// 0, yet the overflow on the way must be reported.
class Parser_Fault : public testing::TestWithParam<TFault_Case> {};

TEST_P(Parser_Fault, raises_the_floating_point_error_on_evaluation) {
    TParser parser = parser_with_variables();
    ASSERT_NO_THROW(parser.set_expression(GetParam().text));
    // Read twice, so that the first report of a fault does not use it up.
    for (int reading = 0; reading < 2; ++reading)
        EXPECT_EQ(outcome_of([&] { parser.value(); }).class_name, GetParam().class_name) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, Parser_Fault, testing::ValuesIn(fault_cases));

// Exact 80-bit results, operand order included, for an operation whose right operand is a variable,
// a constant or a whole subexpression: each form must compute exactly what the plain arithmetic does.
TEST(Parser, operations_keep_the_order_and_precision_of_their_operands) {
    // The operands start as doubles and are widened, just as the parser's variables are. Constants
    // inside a formula have full precision, hence 0.1L and 0.7L in the expected values.
    const long double x = 0.1, y = 0.3, z = -0.7, a = 1.4;
    TParser parser;
    parser.set_variable('X', 0.1);
    parser.set_variable('Y', 0.3);
    parser.set_variable('Z', -0.7);
    parser.set_variable('A', 1.4);
    const std::pair<const char*, long double> cases[] = {
        {"X-Y", x - y},
        {"X/Y", x / y},
        {"X/3", x / 3},
        {"X-3", x - 3},
        {"3-X", 3 - x},
        {"3/X", 3 / x},
        {"0.1*X", 0.1L * x},
        {"X+0.7", x + 0.7L},
        {"X*Y+Z", x * y + z},
        {"Z-X*Y", z - x * y},
        {"Z/(X*Y)", z / (x * y)},
        {"X^2-Y^2", x * x - y * y},
        {"1-A*X^2+Y", 1 - a * (x * x) + y},
        {"Z^2/X^2", (z * z) / (x * x)},
        {"SQRT(X*X+Y*Y)-Z", std::sqrt(x * x + y * y) - z},
    };
    for (const auto& [text, expected] : cases) {
        parser.set_expression(text);
        // Compared without tolerance, so an operation done in another order or rounded to double
        // in between can fail.
        EXPECT_EQ(parser.value(), expected) << text;
    }
}

TEST(Parser, a_fault_does_not_spill_into_the_next_evaluation) {
    // The two parsers share the floating-point flags of the thread, so a flag left by the first
    // could surface in the second.
    TParser faulty = parser_with_variables(), sound = parser_with_variables();
    faulty.set_expression("SQRT(Y)");
    sound.set_expression("X+1");
    EXPECT_THROW(faulty.value(), EInvalidOp);
    EXPECT_EQ(sound.value(), 8);
    // With Y at 16 the same formula gives 4 without being set again: the fault belonged to the
    // evaluation, not to the parsed formula.
    faulty.set_variable('Y', 16);
    EXPECT_EQ(faulty.value(), 4);
}

// Flags left raised by arithmetic before the evaluation, in the x87 unit or in SSE, must neither be
// reported as the formula's fault nor make a formula with RND draw twice; they are gone afterwards.
TEST(Parser, flags_raised_before_an_evaluation_are_not_its_fault) {
    // volatile keeps the compiler from working the result out in advance, so the flag is really
    // raised at run time. Here long double raises the overflow in the x87 unit; the next function
    // divides doubles, which goes through SSE.
    const auto raise_x87 = [] {
        volatile long double huge = std::numeric_limits<long double>::max();
        huge = huge * huge;
    };
    const auto raise_sse = [] {
        volatile double zero = 0;
        zero = 1 / zero;
    };
    for (const auto& raise_stale_flag : {std::function<void()>(raise_x87), std::function<void()>(raise_sse)}) {
        TParser parser = parser_with_variables();
        parser.set_expression("X+1");
        // Raised after set_expression(), so that nothing done while parsing can clear the flag
        // before the evaluation meets it.
        raise_stale_flag();
        // Makes sure that a flag is really up; without one the checks below would prove nothing.
        ASSERT_NE(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO), 0);
        EXPECT_EQ(parser.value(), 8);
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);

        // A real fault must still be found, and under its own class: with a stale overflow flag
        // the result has to be EZeroDivide, not EOverflow.
        parser.set_expression("LN(0)");
        raise_stale_flag();
        EXPECT_THROW(parser.value(), EZeroDivide);

        // The state must advance by exactly one step. A second draw would leave 0x88088406 and
        // give 53 instead of 50.
        parser.set_expression("RND(100)");
        random_set_state(0x80000000u);
        raise_stale_flag();
        EXPECT_EQ(parser.value(), 50);
        EXPECT_EQ(random_state(), 0x80000001u);
    }
}

TEST(Parser, without_an_expression_the_value_is_zero) {
    TParser parser = parser_with_variables();
    EXPECT_EQ(parser.value(), 0);
    parser.set_expression("X");
    // An empty text is accepted and drops the formula before it; if X were still in place, the
    // value would be 7.
    parser.set_expression("");
    EXPECT_EQ(parser.value(), 0);
    EXPECT_EQ(parser.expression(), "");
}

TEST(Parser, a_rejected_text_keeps_the_previous_expression) {
    TParser parser = parser_with_variables();
    parser.set_expression("X+1");
    // One text fails in its syntax and the other in its brackets; neither may touch the formula
    // already held, so X + 1 stays 8.
    EXPECT_THROW(parser.set_expression("X+"), ESyntaxError);
    EXPECT_THROW(parser.set_expression("(X"), EMissMatchingBracket);
    EXPECT_EQ(parser.expression(), "X+1");
    EXPECT_EQ(parser.value(), 8);
}

TEST(Parser, evaluation_follows_the_variables) {
    TParser parser;
    parser.set_expression("Y+1");
    for (int y = 0; y < 3; ++y) {
        // The formula is parsed once and reads its variables at each evaluation. Lower and upper
        // case name the same variable.
        parser.set_variable('y', y);
        EXPECT_EQ(parser.value(), y + 1);
    }
    EXPECT_EQ(parser.variable('Y'), 2);
    // slot_of() turns the letter into an index once, and set_slot() then writes by that index; the
    // value is the same one that variable('Y') returns.
    parser.set_slot(TParser::slot_of('y'), 41);
    EXPECT_EQ(parser.value(), 42);
    EXPECT_EQ(parser.variable('Y'), 41);
}

// A variable is rounded to double even though formulas are computed in long double, so X differs
// from the constant 0.1L.
TEST(Parser, variables_hold_64_bit_values) {
    TParser parser;
    parser.set_variable('X', 0.1);
    parser.set_expression("X");
    EXPECT_EQ(parser.value(), static_cast<long double>(0.1));
    EXPECT_NE(parser.value(), 0.1L);
}

TEST(Parser, only_the_nine_variable_letters_exist) {
    TParser parser;
    // Setting, reading and looking up a slot must each refuse these names, digits and the null
    // character included.
    for (char name : {'F', 'Q', 'W', '1', '\0'}) {
        EXPECT_THROW(parser.set_variable(name, 1), EParserInternalError) << name;
        EXPECT_THROW(parser.variable(name), EParserInternalError) << name;
        EXPECT_THROW(TParser::slot_of(name), EParserInternalError) << name;
    }
    EXPECT_EQ(outcome_of([&] { parser.variable('F'); }).message, "TParser internal error");
}

TEST(Parser, brackets_nest_up_to_the_limit) {
    TParser parser = parser_with_variables();
    parser.set_expression(nested_64);
    EXPECT_EQ(parser.value(), 7);
    // Function brackets and plain ones count towards the same limit: 32 + 32 = 64 is still
    // accepted, and the sine of 0 stays 0 at each level.
    parser.set_expression(repeated("SIN(", 32) + repeated("(", 32) + "0" + repeated(")", 64));
    EXPECT_EQ(parser.value(), 0);
}

// Signs may be far more numerous than the 64 allowed brackets. Only their parity counts: 100000
// leave 7, 100001 give -7, and 99999 in the exponent make 2^-1 = 0.5.
TEST(Parser, long_chains_of_signs_need_no_nesting) {
    TParser parser = parser_with_variables();
    parser.set_expression(repeated("-", 100000) + "X");
    EXPECT_EQ(parser.value(), 7);
    parser.set_expression(repeated("-", 100001) + "X");
    EXPECT_EQ(parser.value(), -7);
    parser.set_expression("2^" + repeated("-", 99999) + "1");
    EXPECT_EQ(parser.value(), 0.5);
}

// State 2^31 steps to 0x80000001 (uniform 0.50000000023...) and then to 0x88088406 (0.53137...).
TEST(Parser, rnd_draws_the_integer_part_of_x_times_the_next_uniform_number) {
    TParser parser = parser_with_variables();
    parser.set_expression("RND(100)");
    // Fixes the sequence: 100 times 0.50000000023 is cut to 50, and the next draw, 100 times
    // 0.53137, to 53.
    random_set_state(0x80000000u);
    EXPECT_EQ(parser.value(), 50);
    EXPECT_EQ(random_state(), 0x80000001u);
    EXPECT_EQ(parser.value(), 53);
    EXPECT_EQ(random_state(), 0x88088406u);
}

TEST(Parser, rnd_draws_once_per_call_in_the_formula) {
    TParser parser;
    // The second call is multiplied by 0 but must still draw, so the state ends two steps on while
    // the value stays 50.
    parser.set_expression("RND(100)+RND(100)*0");
    random_set_state(0x80000000u);
    EXPECT_EQ(parser.value(), 50);
    EXPECT_EQ(random_state(), 0x88088406u);
}

} // namespace
