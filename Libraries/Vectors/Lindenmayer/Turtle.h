#pragma once
// The turtle that draws an L-system: it walks, turns, saves and restores its position on a stack of
// 25, and hands back one line for every drawing step. Every stored value is a 48-bit real.
#include "Real48.h"

#include <array>
#include <cstdint>

struct TPosition {
    TReal48 x = 0;
    TReal48 y = 0;
    // Radians, from the x axis towards the y axis.
    TReal48 heading = 0;
};

// A drawn line with all four coordinates negated: the drawing of the vector is oriented by that.
struct TLine {
    TReal48 x1 = 0;
    TReal48 y1 = 0;
    TReal48 x2 = 0;
    TReal48 y2 = 0;
};

class TTurtle {
  public:
    static constexpr int stack_size = 25;

    // (1, 1), heading 1.572 (a little more than a quarter turn), empty stack.
    void home();
    void move_by(long double distance);
    TLine draw_by(long double distance);
    void turn_by(long double angle);
    // ELindenmayerError when 25 positions are saved already.
    void push();
    // ELindenmayerError when nothing is saved.
    void pop();

    const TPosition& position() const { return current; }
    std::uint8_t get_stack_count() const { return stack_count; }

  private:
    // A drawing turns among few headings and returns to them through its saved positions, so the
    // cosine and sine of recent headings are kept instead of computed again for every step.
    struct TDirection {
        TReal48 heading = 0;
        long double cos = 1;
        long double sin = 0;
    };
    const TDirection& direction(TReal48 heading);

    std::array<TDirection, 64> directions{};
    TPosition current;
    std::array<TPosition, stack_size> stack{};
    std::uint8_t stack_count = 0;
};
