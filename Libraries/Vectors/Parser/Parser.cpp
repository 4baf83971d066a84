#include "Parser.h"

#include "Float_Check.h"
#include "Random.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char* const has_blanks_text = "Expression has blanks";
const char* const too_complex_text = "Expression is too complex";
const char* const too_many_nestings_text = "Expression contains too many nestings";
const char* const missing_bracket_text = "Missing brackets in expression";
const char* const internal_error_text = "TParser internal error";
const char* const parse_error_text = "Error parsing expression: ";

constexpr long double pi = 3.141592653589793238462643383279502884L;

using TOp = TParser::TOp;
using TInstruction = TParser::TInstruction;

// The letters that name variables, in the order of their slots.
constexpr char variable_letters[] = "ABCDEXYZT";

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int variable_slot(char letter) {
    const char* found = letter == '\0' ? nullptr : std::strchr(variable_letters, upper(letter));
    return found ? static_cast<int>(found - variable_letters) : -1;
}

enum class TToken_Kind {
    end,
    number,
    variable,
    function,
    plus,
    minus,
    times,
    slash,
    int_div,
    int_mod,
    caret,
    open,
    close,
    comma,
    invalid
};

struct TKeyword {
    const char* name;
    TToken_Kind kind;
    TOp op;    // for functions
    int arity; // for functions
};

constexpr TKeyword keywords[] = {
    {"DIV", TToken_Kind::int_div, TOp::int_divide, 0}, {"MOD", TToken_Kind::int_mod, TOp::int_modulo, 0},
    {"SIN", TToken_Kind::function, TOp::sin, 1},       {"COS", TToken_Kind::function, TOp::cos, 1},
    {"TAN", TToken_Kind::function, TOp::tan, 1},       {"ARCTAN", TToken_Kind::function, TOp::arctan, 1},
    {"SINH", TToken_Kind::function, TOp::sinh, 1},     {"COSH", TToken_Kind::function, TOp::cosh, 1},
    {"EXP", TToken_Kind::function, TOp::exp, 1},       {"LN", TToken_Kind::function, TOp::ln, 1},
    {"SQRT", TToken_Kind::function, TOp::sqrt, 1},     {"ABS", TToken_Kind::function, TOp::abs, 1},
    {"HEAV", TToken_Kind::function, TOp::heav, 1},     {"SIGN", TToken_Kind::function, TOp::sign, 1},
    {"ZERO", TToken_Kind::function, TOp::zero, 1},     {"PH", TToken_Kind::function, TOp::ph, 1},
    {"RND", TToken_Kind::function, TOp::rnd, 1},       {"MAX", TToken_Kind::function, TOp::max, 2},
    {"MIN", TToken_Kind::function, TOp::min, 2},
};

struct TToken {
    TToken_Kind kind = TToken_Kind::end;
    std::size_t start = 0;
    std::size_t length = 0;
    const TKeyword* keyword = nullptr;
    int slot = -1;
    long double number = 0;
};

// Blank-free text has no separators, so a keyword is recognised wherever it starts (the longest one
// wins: SINH before SIN), and only then does a letter stand for a variable.
class TLexer {
  public:
    explicit TLexer(const std::string& text) : text_(text) {}

    TToken next() {
        TToken token;
        token.start = position_;
        if (position_ >= text_.size()) return token;
        char c = text_[position_];
        if ((c >= '0' && c <= '9') || c == '.') return number(token);
        if (const TKeyword* keyword = longest_keyword()) {
            token.kind = keyword->kind;
            token.keyword = keyword;
            token.length = std::strlen(keyword->name);
        } else {
            token.length = 1;
            token.kind = single_character(c, token);
        }
        position_ += token.length;
        return token;
    }

  private:
    TToken number(TToken& token) {
        std::size_t end = position_;
        std::size_t digits = 0;
        while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9')
            ++end, ++digits;
        if (end < text_.size() && text_[end] == '.') {
            ++end;
            while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9')
                ++end, ++digits;
        }
        token.length = end - position_;
        token.kind = TToken_Kind::invalid;
        if (digits > 0) {
            const char* first = text_.data() + position_;
            auto [stop, error] =
                std::from_chars(first, first + token.length, token.number, std::chars_format::fixed);
            if (error == std::errc() && stop == first + token.length && std::isfinite(token.number))
                token.kind = TToken_Kind::number;
        }
        position_ = end;
        return token;
    }

    const TKeyword* longest_keyword() const {
        const TKeyword* best = nullptr;
        std::size_t best_length = 0;
        for (const TKeyword& keyword : keywords) {
            std::size_t length = std::strlen(keyword.name);
            if (length <= best_length || position_ + length > text_.size()) continue;
            bool match = true;
            for (std::size_t i = 0; i < length && match; ++i)
                match = upper(text_[position_ + i]) == keyword.name[i];
            if (match) best = &keyword, best_length = length;
        }
        return best;
    }

    static TToken_Kind single_character(char c, TToken& token) {
        switch (c) {
        case '+':
            return TToken_Kind::plus;
        case '-':
            return TToken_Kind::minus;
        case '*':
            return TToken_Kind::times;
        case '/':
            return TToken_Kind::slash;
        case '^':
            return TToken_Kind::caret;
        case '(':
            return TToken_Kind::open;
        case ')':
            return TToken_Kind::close;
        case ',':
            return TToken_Kind::comma;
        default:
            break;
        }
        token.slot = variable_slot(c);
        return token.slot >= 0 ? TToken_Kind::variable : TToken_Kind::invalid;
    }

    const std::string& text_;
    std::size_t position_ = 0;
};

#if defined(__x86_64__)
// glibc's feclearexcept and fetestexcept store and reload the whole x87 environment, which costs more
// than a typical formula; the two status words are read directly. The flag bits of both are FE_*.
constexpr unsigned fault_flags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void clear_faults() {
    __asm__ volatile("fnclex" ::: "memory");
    unsigned control;
    __asm__ volatile("stmxcsr %0" : "=m"(control));
    if (control & fault_flags) {
        control &= ~fault_flags;
        __asm__ volatile("ldmxcsr %0" ::"m"(control) : "memory");
    }
}

// Finishes the arithmetic that computes value before the flags are read after it.
void settle(long double& value) {
    __asm__ volatile("" : "+t"(value));
}

bool faulted() {
    unsigned short status;
    unsigned control;
    __asm__ volatile("fnstsw %0" : "=am"(status)::"memory");
    __asm__ volatile("stmxcsr %0" : "=m"(control)::"memory");
    return ((status | control) & fault_flags) != 0;
}
#else
void clear_faults() {
    clear_float_faults();
}
void settle(long double& value) {
    volatile long double stored = value;
    value = stored;
}

bool faulted() {
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
}
#endif

// Integer operands of DIV, MOD and the rounding in PH: the 64-bit range, as a conversion of a real
// to an integer has; beyond it the conversion is an invalid operation.
std::int64_t to_integer(long double whole) {
    constexpr long double limit = 0x1p63L;
    if (!(whole >= -limit && whole < limit)) throw EInvalidOp(invalid_op_text);
    return static_cast<std::int64_t>(whole);
}

long double integer_divide(long double a, long double b, bool remainder) {
    std::int64_t dividend = to_integer(std::truncl(a));
    std::int64_t divisor = to_integer(std::truncl(b));
    if (divisor == 0) throw EZeroDivide(zero_divide_text);
    // The one quotient that does not fit 64 bits; its remainder is 0.
    if (divisor == -1) return remainder ? 0.0L : -static_cast<long double>(dividend);
    return static_cast<long double>(remainder ? dividend % divisor : dividend / divisor);
}

// checked_divide with its common case in line: an 80-bit argument handed to a function out of line
// goes through memory, and reloading it stalls.
inline long double divide(long double a, long double b) {
    if (b != 0) {
        const long double quotient = a / b;
        if (std::isfinite(quotient)) [[likely]] return quotient;
    }
    return checked_divide(a, b);
}

long double apply_unary(TOp op, long double x) {
    switch (op) {
    case TOp::negate:
        return -x;
    case TOp::square:
        return x * x;
    case TOp::sin:
        return std::sin(x);
    case TOp::cos:
        return std::cos(x);
    case TOp::tan:
        return std::tan(x);
    case TOp::arctan:
        return std::atan(x);
    case TOp::sinh:
        return (std::exp(x) - std::exp(-x)) / 2;
    case TOp::cosh:
        return (std::exp(x) + std::exp(-x)) / 2;
    case TOp::exp:
        return std::exp(x);
    case TOp::ln:
        return std::log(x);
    case TOp::sqrt:
        return std::sqrt(x);
    case TOp::abs:
        return std::fabs(x);
    case TOp::heav:
        return x < 0 ? 0 : 1;
    case TOp::sign:
        return x < 0 ? -1 : (x > 0 ? 1 : 0);
    case TOp::zero:
        return x == 0 ? 0 : 1;
    case TOp::ph: {
        long double t = x * pi / 2;
        return 2 * pi * (t - static_cast<long double>(to_integer(std::nearbyint(t))));
    }
    case TOp::rnd:
        return std::trunc(x * random_uniform());
    default:
        throw EParserInternalError(internal_error_text);
    }
}

long double apply_binary(TOp op, long double a, long double b) {
    switch (op) {
    case TOp::add:
        return a + b;
    case TOp::subtract:
        return a - b;
    case TOp::multiply:
        return a * b;
    case TOp::divide:
        return divide(a, b);
    case TOp::int_divide:
        return integer_divide(a, b, false);
    case TOp::int_modulo:
        return integer_divide(a, b, true);
    case TOp::power:
        return std::pow(a, b);
    case TOp::max:
        return a > b ? a : b;
    case TOp::min:
        return a < b ? a : b;
    default:
        throw EParserInternalError(internal_error_text);
    }
}

bool is_binary(TOp op) {
    return op >= TOp::add && op <= TOp::min;
}

// Recursive descent that recurses only into brackets, whose depth is checked before parsing starts:
// chains of operators, minus signs and powers are loops, so no input can exhaust the stack.
class TCompiler {
  public:
    TCompiler(const std::string& text, std::vector<TInstruction>& program,
              std::vector<long double>& constants)
        : text_(text), lexer_(text), program_(program), constants_(constants) {
        advance();
    }

    void compile() {
        expression();
        if (token_.kind != TToken_Kind::end) fail();
    }

  private:
    void advance() { token_ = lexer_.next(); }

    [[noreturn]] void fail() const {
        // The text from the token that could not be read; at the end of the text, all of it.
        std::string offending = token_.kind == TToken_Kind::end ? text_ : text_.substr(token_.start);
        throw ESyntaxError(parse_error_text + offending);
    }

    void expect(TToken_Kind kind) {
        if (token_.kind != kind) fail();
        advance();
    }

    void expression() {
        term();
        while (token_.kind == TToken_Kind::plus || token_.kind == TToken_Kind::minus) {
            TOp op = token_.kind == TToken_Kind::plus ? TOp::add : TOp::subtract;
            advance();
            term();
            emit(op);
        }
    }

    void term() {
        signed_power();
        for (;;) {
            TOp op;
            switch (token_.kind) {
            case TToken_Kind::times:
                op = TOp::multiply;
                break;
            case TToken_Kind::slash:
                op = TOp::divide;
                break;
            case TToken_Kind::int_div:
                op = TOp::int_divide;
                break;
            case TToken_Kind::int_mod:
                op = TOp::int_modulo;
                break;
            default:
                return;
            }
            advance();
            signed_power();
            emit(op);
        }
    }

    bool minus_signs() {
        bool odd = false;
        while (token_.kind == TToken_Kind::minus)
            odd = !odd, advance();
        return odd;
    }

    void signed_power() {
        bool negative = minus_signs();
        power();
        if (negative) emit(TOp::negate);
    }

    // a ^ -b ^ c is a ^ (-(b ^ c)): the operands are pushed left to right, then the powers are applied
    // from the right, each exponent's minus after the power it heads.
    void power() {
        primary();
        std::vector<bool> negative_exponents;
        while (token_.kind == TToken_Kind::caret) {
            advance();
            negative_exponents.push_back(minus_signs());
            primary();
        }
        for (std::size_t k = negative_exponents.size(); k-- > 0;) {
            if (k + 1 < negative_exponents.size()) emit(TOp::power);
            if (negative_exponents[k]) emit(TOp::negate);
        }
        if (!negative_exponents.empty()) emit(TOp::power);
    }

    void primary() {
        switch (token_.kind) {
        case TToken_Kind::number:
            push_constant(token_.number);
            advance();
            return;
        case TToken_Kind::variable:
            push({TOp::push_variable, static_cast<std::uint16_t>(token_.slot)}, 1);
            advance();
            return;
        case TToken_Kind::open:
            advance();
            expression();
            expect(TToken_Kind::close);
            return;
        case TToken_Kind::function: {
            const TKeyword* function = token_.keyword;
            advance();
            expect(TToken_Kind::open);
            expression();
            if (function->arity == 2) {
                expect(TToken_Kind::comma);
                expression();
            }
            expect(TToken_Kind::close);
            emit(function->op);
            return;
        }
        default:
            fail();
        }
    }

    void push_constant(long double value) {
        if (constants_.size() >= std::numeric_limits<std::uint16_t>::max()) throw_too_complex();
        constants_.push_back(value);
        push({TOp::push_constant, static_cast<std::uint16_t>(constants_.size() - 1)}, 1);
    }

    void push(TInstruction instruction, int stack_change) {
        if (program_.size() >= TParser::max_program_size) throw_too_complex();
        depth_ += stack_change;
        if (depth_ > TParser::max_stack_depth) throw_too_complex();
        program_.push_back(instruction);
    }

    [[noreturn]] static void throw_too_complex() { throw EExpressionTooComplex(too_complex_text); }

    bool constant_at(std::size_t from_end) const {
        return program_.size() >= from_end && program_[program_.size() - from_end].op == TOp::push_constant;
    }

    // Operations on constants are done once, here, unless they fault: the fault belongs to the
    // evaluation, which raises it every time. RND must draw at every evaluation.
    void emit(TOp op) {
        bool binary = is_binary(op);
        std::size_t operands = binary ? 2 : 1;
        if (op != TOp::rnd && constant_at(1) && (!binary || constant_at(2)) && fold(op, binary, operands))
            return;
        // x^2 is the most common power, and a product is exact where the general power is slow.
        if (op == TOp::power && constant_at(1) && constants_.back() == 2) {
            program_.pop_back();
            constants_.pop_back();
            --depth_;
            op = TOp::square;
            binary = false;
        }
        push({op, 0}, binary ? -1 : 0);
    }

    bool fold(TOp op, bool binary, std::size_t operands) {
        long double b = constants_.back();
        long double a = binary ? constants_[constants_.size() - 2] : 0;
        long double result;
        try {
            clear_float_faults();
            volatile long double computed = binary ? apply_binary(op, a, b) : apply_unary(op, b);
            check_float_faults();
            result = checked_result(computed);
        } catch (const EMathError&) {
            return false;
        }
        program_.resize(program_.size() - operands);
        constants_.resize(constants_.size() - operands);
        depth_ -= static_cast<int>(operands);
        push_constant(result);
        return true;
    }

    const std::string& text_;
    TLexer lexer_;
    TToken token_;
    std::vector<TInstruction>& program_;
    std::vector<long double>& constants_;
    int depth_ = 0;
};

TOp with_operand(TOp push, TOp next) {
    const bool variable = push == TOp::push_variable;
    if (!variable && push != TOp::push_constant) return next;
    switch (next) {
    case TOp::add:
        return variable ? TOp::add_variable : TOp::add_constant;
    case TOp::subtract:
        return variable ? TOp::subtract_variable : TOp::subtract_constant;
    case TOp::multiply:
        return variable ? TOp::multiply_variable : TOp::multiply_constant;
    case TOp::divide:
        return variable ? TOp::divide_variable : TOp::divide_constant;
    case TOp::square:
        return variable ? TOp::push_variable_squared : next;
    default:
        return next;
    }
}

// In postfix a push directly followed by a binary operation is that operation's right operand, so
// the pair becomes one instruction. Done on the finished program, so that folding and the x^2
// rewrite saw plain pushes.
void fuse_operands(std::vector<TInstruction>& program) {
    std::vector<TInstruction> fused;
    fused.reserve(program.size());
    for (const TInstruction& instruction : program) {
        if (!fused.empty()) {
            TInstruction& previous = fused.back();
            const TOp combined = with_operand(previous.op, instruction.op);
            if (combined != instruction.op) {
                previous.op = combined;
                continue;
            }
        }
        fused.push_back(instruction);
    }
    program = std::move(fused);
}

bool is_blank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// Blanks and brackets are judged on the whole text first, so that their errors win over the syntax
// error that the parse would meet at the same place.
void check_text(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    for (char c : text) {
        if (is_blank(c)) throw EExpressionHasBlanks(has_blanks_text);
    }
    for (char c : text) {
        if (c == '(') deepest = std::max(deepest, ++depth);
        if (c == ')' && --depth < 0) throw EMissMatchingBracket(missing_bracket_text);
    }
    if (depth != 0) throw EMissMatchingBracket(missing_bracket_text);
    if (deepest > TParser::max_nesting) throw ETooManyNestings(too_many_nestings_text);
}

} // namespace

void TParser::set_expression(const std::string& text) {
    std::vector<TInstruction> program;
    std::vector<long double> constants;
    if (!text.empty()) {
        check_text(text);
        TCompiler(text, program, constants).compile();
        fuse_operands(program);
    }
    text_ = text;
    draws_random_ = std::any_of(program.begin(), program.end(),
                                [](const TInstruction& instruction) { return instruction.op == TOp::rnd; });
    program_ = std::move(program);
    constants_ = std::move(constants);
}

void TParser::set_variable(char name, double value) {
    variables_[slot_of(name)] = value;
}

int TParser::slot_of(char name) {
    int slot = variable_slot(name);
    if (slot < 0) throw EParserInternalError(internal_error_text);
    return slot;
}

double TParser::variable(char name) const {
    int slot = variable_slot(name);
    if (slot < 0) throw EParserInternalError(internal_error_text);
    return variables_[slot];
}

long double TParser::value() const {
    if (program_.empty()) return 0;
    if (draws_random_) {
        // A second run would draw other numbers, so stale flags are cleared before the only run.
        if (faulted()) clear_faults();
        return checked_run();
    }
    // Reading the flags costs as much as a short formula, so they are read once, after the run.
    // Set flags may be stale (raised before this evaluation); the formula has no side effects, so
    // a second run from clear flags tells a fault of its own from a stale one and gives the same
    // result and the same error as a run that cleared them first.
    const long double result = run();
    if (!faulted()) {
        // The finite test in line: handing the 80-bit result to the check out of line stalls on the store.
        if (std::isfinite(result)) [[likely]] return result;
        return checked_result(result);
    }
    clear_faults();
    return checked_run();
}

long double TParser::checked_run() const {
    const long double result = run();
    if (faulted()) check_float_faults();
    return checked_result(result);
}

long double TParser::run() const {
    // The top of the stack lives in a register; only the entries below it go to memory.
    std::array<long double, max_stack_depth> below;
    long double* next = below.data();
    long double top = 0;
    const double* variables = variables_;
    const long double* constants = constants_.data();
    for (const TInstruction& instruction : program_) {
        const std::uint16_t operand = instruction.operand;
        switch (instruction.op) {
        case TOp::push_constant:
            *next++ = top, top = constants[operand];
            break;
        case TOp::push_variable:
            *next++ = top, top = variables[operand];
            break;
        case TOp::push_variable_squared: {
            *next++ = top;
            const long double v = variables[operand];
            top = v * v;
            break;
        }
        case TOp::add:
            top = *--next + top;
            break;
        case TOp::subtract:
            top = *--next - top;
            break;
        case TOp::multiply:
            top = *--next * top;
            break;
        case TOp::negate:
            top = -top;
            break;
        case TOp::square:
            top *= top;
            break;
        case TOp::add_variable:
            top += variables[operand];
            break;
        case TOp::subtract_variable:
            top -= variables[operand];
            break;
        case TOp::multiply_variable:
            top *= variables[operand];
            break;
        case TOp::divide_variable:
            top = divide(top, variables[operand]);
            break;
        case TOp::add_constant:
            top += constants[operand];
            break;
        case TOp::subtract_constant:
            top -= constants[operand];
            break;
        case TOp::multiply_constant:
            top *= constants[operand];
            break;
        case TOp::divide_constant:
            top = divide(top, constants[operand]);
            break;
        // The frequent functions and the division in line, for the reason given at divide().
        case TOp::divide:
            top = divide(*--next, top);
            break;
        case TOp::sin:
            top = std::sin(top);
            break;
        case TOp::cos:
            top = std::cos(top);
            break;
        case TOp::exp:
            top = std::exp(top);
            break;
        case TOp::sqrt:
            top = std::sqrt(top);
            break;
        case TOp::abs:
            top = std::fabs(top);
            break;
        default:
            if (is_binary(instruction.op)) {
                const long double a = *--next;
                top = apply_binary(instruction.op, a, top);
            } else {
                top = apply_unary(instruction.op, top);
            }
        }
    }
    settle(top);
    return top;
}
