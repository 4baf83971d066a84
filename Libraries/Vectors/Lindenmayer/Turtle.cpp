/*
 * Moves a turtle and returns the lines it draws, rounding position and heading to 48 bits after
 * every change. Steps take their cosine and sine from a small table indexed by a hash of the
 * heading.
 */
#include "Turtle.h"

#include "Lindenmayer_Error.h"
#include "Number_Text.h"

#include <cmath>
#include <cstring>

void TTurtle::home() {
    // The direction table stays, as its entries depend on the heading alone.
    current = TPosition{1, 1, real48(1.572L)};
    stack_count = 0;
}

const TTurtle::TDirection& TTurtle::direction(TReal48 heading) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &heading, sizeof bits);
    // The shift by 58 leaves the top six bits, 0 to 63, and so must match the table's 64 slots.
    // Headings that share a slot simply replace one another.
    TDirection& slot = directions[((bits ^ (bits >> 29)) * 0x9E3779B97F4A7C15u) >> 58];
    // Every slot starts as heading 0 with its true cosine and sine, so a hit is always exact.
    if (slot.heading != heading) {
        const long double radians = heading;
        slot = TDirection{heading, std::cos(radians), std::sin(radians)};
    }
    return slot;
}

void TTurtle::move_by(long double distance) {
    const TDirection& towards = direction(current.heading);
    current.x = real48(current.x + distance * towards.cos);
    current.y = real48(current.y + distance * towards.sin);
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
