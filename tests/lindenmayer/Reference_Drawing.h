#pragma once
// A second way to draw an L-system, kept deliberately unlike the engine: the whole string is rewritten
// depth times and then walked by a turtle in plain long double, without any 48-bit rounding. The
// engine's coordinates must agree with it to well within the rounding of the stored values.
#include <cmath>
#include <map>
#include <string>
#include <vector>

struct TReference_Line {
    long double x1, y1, x2, y2;
};

// rules: head -> body tokens. Every token other than f + - [ ] is rewritten and must have a rule.
inline std::vector<TReference_Line>
reference_drawing(const std::string& axiom, const std::map<std::string, std::vector<std::string>>& rules,
                  int depth, long double degrees) {
    auto is_command = [](const std::string& t) {
        return t == "f" || t == "+" || t == "-" || t == "[" || t == "]";
    };
    std::vector<std::string> word{axiom};
    for (int level = 0; level < depth; ++level) {
        std::vector<std::string> next;
        for (const std::string& token : word) {
            if (is_command(token)) {
                next.push_back(token);
                continue;
            }
            const std::vector<std::string>& body = rules.at(token);
            next.insert(next.end(), body.begin(), body.end());
        }
        word = std::move(next);
    }
    const long double turn = degrees * 3.14159265358979323846264338327950288L / 180;
    struct State {
        long double x, y, heading;
    };
    State turtle{1, 1, 1.572L};
    std::vector<State> saved;
    std::vector<TReference_Line> lines;
    for (const std::string& token : word) {
        if (token == "+")
            turtle.heading -= turn;
        else if (token == "-")
            turtle.heading += turn;
        else if (token == "[")
            saved.push_back(turtle);
        else if (token == "]") {
            turtle = saved.back();
            saved.pop_back();
        } else {
            const State from = turtle;
            turtle.x += 2 * std::cos(turtle.heading);
            turtle.y += 2 * std::sin(turtle.heading);
            if (token != "f") lines.push_back({-from.x, -from.y, -turtle.x, -turtle.y});
        }
    }
    return lines;
}
