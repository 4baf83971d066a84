#include "Turtle.h"

#include "Lindenmayer_Error.h"
#include "Number_Text.h"

#include <cmath>

void TTurtle::home() {
    current = TPosition{1, 1, real48(1.572L)};
    stack_count = 0;
}

void TTurtle::move_by(long double distance) {
    const long double heading = current.heading;
    current.x = real48(current.x + distance * std::cos(heading));
    current.y = real48(current.y + distance * std::sin(heading));
}

TLine TTurtle::draw_by(long double distance) {
    const TReal48 old_x = current.x;
    const TReal48 old_y = current.y;
    move_by(distance);
    return TLine{-old_x, -old_y, -current.x, -current.y};
}

void TTurtle::turn_by(long double angle) {
    current.heading = real48(current.heading + angle);
}

void TTurtle::push() {
    if (stack_count >= stack_size) throw ELindenmayerError(format_text(stack_overflow_text, stack_size));
    stack[stack_count] = current;
    ++stack_count;
}

void TTurtle::pop() {
    if (stack_count == 0) throw ELindenmayerError(stack_underflow_text);
    --stack_count;
    current = stack[stack_count];
}
