// Any text must either be rejected with a parser error or give a program whose evaluation returns a
// finite number or raises a floating-point error; nothing else may escape, crash or hang.
#include "Float_Check.h"
#include "Parser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes, when there are enough, choose the values of the variables.
    static const char names[] = "ABCDEXYZT";
    TParser parser;
    std::size_t used = 0;
    if (size > 9) {
        for (int i = 0; i < 9; ++i)
            parser.set_variable(names[i], static_cast<std::int8_t>(data[i]) / 4.0);
        used = 9;
    }
    std::string text(reinterpret_cast<const char*>(data) + used, size - used);
    try {
        parser.set_expression(text);
    } catch (const EMathParserError&) {
        return 0;
    }
    if (parser.expression() != text) std::abort();
    try {
        long double value = parser.value();
        if (!std::isfinite(value)) std::abort();
    } catch (const EMathError&) {
    }
    return 0;
}
