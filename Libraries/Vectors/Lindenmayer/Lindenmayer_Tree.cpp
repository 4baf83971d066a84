/*
 * Turns rule lines into the lines a turtle draws. A build clears the previous result, parses the
 * productions, links body symbols to their productions by index, counts the expansion against the
 * budget and then walks it depth first, handing turtle commands and the symbols of the last level
 * to interpret. The count and the walk share the index tables, so these must be filled before
 * either runs. Both keep their recursion in a vector of frames, where a frame is one production
 * being worked through at a remaining depth.
 */
#include "Lindenmayer_Tree.h"

#include "Lindenmayer_Error.h"
#include "Number_Text.h"
#include "String_Functions.h"

#include <cmath>

namespace {

// Counting memoises one entry per (rule, depth) pair reached; past this many the count is left to the
// expansion's own checks rather than spending memory on it.
constexpr size_t max_counted_pairs = 1 << 18;

// Used for drawing and for moving alike, so a gap left by "f" is as long as a drawn line.
constexpr long double step_length = 2;

// The depth fills the low 16 bits, which suffices because it comes from a positive int16_t;
// distinct pairs therefore get distinct keys. Production 3 at depth 4 gives 3 * 65536 + 4 =
// 196612.
long long pair_key(int production, int d) {
    return (static_cast<long long>(production) << 16) | d;
}

} // namespace

TSymbol symbol_of_token(const std::string& token) {
    if (token == "f") return {token, symbol_move};
    if (token == "-") return {token, symbol_turn_positive};
    if (token == "+") return {token, symbol_turn_negative};
    if (token == "[") return {token, symbol_push};
    if (token == "]") return {token, symbol_pop};
    return {token, symbol_draw};
}

Tproduction::Tproduction(std::string rule_text) {
    // split_at leaves the text after "=" in rule_text for the loop below. The head is of drawing
    // kind whatever its name, but a rule headed "f" can be entered from the start symbol only: in
    // a body "f" is a turtle command and is never replaced.
    head = TSymbol{split_at(rule_text, '='), symbol_draw};
    while (!rule_text.empty())
        body.push_back(symbol_of_token(next_token(rule_text)));
}

std::string Tproduction::rule_text() const {
    std::string text = head.name + " = ";
    for (const TSymbol& symbol : body)
        text += symbol.name + " ";
    return text;
}

void TLine_Store::push_back(const TLine& line) {
    // A count divisible by 32768 means that there is no chunk yet or that the last one is full.
    // Stored lines stay where they are when a chunk is added, so references from get_line last
    // until the next clear.
    if ((count & chunk_mask) == 0) chunks.push_back(std::make_unique<TLine[]>(size_t{1} << chunk_bits));
    chunks.back()[count & chunk_mask] = line;
    ++count;
}

TTree::TTree(const std::vector<std::string>& rule_lines, long double angle_degrees, std::int16_t depth,
             TLindenmayer_Budget limits)
    : budget(limits) {
    build(rule_lines, depth, angle_degrees);
}

void TTree::refuse_lines() const {
    throw ELindenmayerError(format_text(too_many_lines_text, static_cast<int>(budget.max_lines)));
}

void TTree::refuse_steps() const {
    throw ELindenmayerError(format_text(too_many_steps_text, budget.max_steps));
}

void TTree::build(const std::vector<std::string>& rule_lines, std::int16_t new_depth,
                  long double angle_degrees) {
    lines.clear();
    productions.clear();
    body_productions.clear();
    first_production.clear();
    turtle.home();
    steps = 0;
    // atan(1) is pi/4, so the factor is 2 pi / 360: 90 degrees become about 1.5708 radians.
    turn_angle = real48(angle_degrees * (8 * std::atan(1.0L)) * (1.0L / 360));
    depth = new_depth;
    if (rule_lines.size() < 2) throw ELindenmayerError(too_few_rules_text);
    for (size_t i = 1; i < rule_lines.size(); ++i)
        productions.emplace_back(rule_lines[i]);
    // Being of drawing kind, even a start symbol "f" draws one line at depth 0, and at greater
    // depths it needs a rule with exactly its name.
    start_symbol = TSymbol{rule_lines[0], symbol_draw};
    resolve_productions();
    check_budget(start_symbol, depth);
    generate(start_symbol, depth);
}

void TTree::resolve_productions() {
    // try_emplace keeps the first entry, so of two rules with the same head the earlier one
    // counts, as in find_production. This pass must be complete before the next one, since a body
    // may name the head of a later rule.
    for (size_t p = 0; p < productions.size(); ++p)
        first_production.try_emplace(productions[p].get_head().name, static_cast<int>(p));
    body_productions.resize(productions.size());
    for (size_t p = 0; p < productions.size(); ++p)
        for (const TSymbol& symbol : productions[p].get_body())
            body_productions[p].push_back(symbol.symbol_kind == symbol_draw ? production_index(symbol.name)
                                                                            : -1);
}

int TTree::production_index(const std::string& name) const {
    auto found = first_production.find(name);
    return found == first_production.end() ? -1 : found->second;
}

const Tproduction* TTree::find_production(const TSymbol& symbol) const {
    for (const Tproduction& production : productions)
        if (production.get_head().name == symbol.name) return &production;
    return nullptr;
}

// Adds to the lines and steps already there; build alone resets them, so a direct call goes on
// using the same budget.
void TTree::generate(const TSymbol& symbol, int d) {
    if (d < 0) throw ELindenmayerError(format_text(negative_depth_text, d));
    if (d == 0) {
        interpret(symbol);
        return;
    }
    int root = production_index(symbol.name);
    if (root < 0) throw ELindenmayerError(format_text(unknown_symbol_text, symbol.name.c_str()));

    // The recursion of the expansion, kept on the heap: depths up to 32767 must not exhaust the stack.
    struct TFrame {
        int production;
        int d;
        size_t next;
    };
    std::vector<TFrame> frames{{root, d, 0}};
    while (!frames.empty()) {
        TFrame& frame = frames.back();
        const std::vector<TSymbol>& body = productions[frame.production].get_body();
        if (frame.next == body.size()) {
            frames.pop_back();
            continue;
        }
        // The index is taken and advanced before a child is pushed, because push_back may move the
        // frames and leave the reference dangling. On return the frame then continues with its
        // next symbol.
        const size_t at = frame.next++;
        if (++steps > budget.max_steps) refuse_steps();
        const TSymbol& s = body[at];
        // Commands act at whatever level they occur, drawing symbols at the last level only. "F =
        // F + F" at depth 2 takes 3 steps in the outer body and 3 in each of its two inner ones: 9
        // steps and 4 lines.
        if (s.symbol_kind != symbol_draw || frame.d == 1) {
            interpret(s);
            continue;
        }
        int child = body_productions[frame.production][at];
        if (child < 0) throw ELindenmayerError(format_text(unknown_symbol_text, s.name.c_str()));
        frames.push_back({child, frame.d - 1, 0});
    }
}

void TTree::interpret(const TSymbol& symbol) {
    switch (symbol.symbol_kind) {
    case symbol_draw:
        // Tested here too, because the count made beforehand may have been given up.
        if (lines.size() >= budget.max_lines) refuse_lines();
        lines.push_back(turtle.draw_by(step_length));
        break;
    case symbol_move:
        turtle.move_by(step_length);
        break;
    case symbol_turn_positive:
        turtle.turn_by(turn_angle);
        break;
    case symbol_turn_negative:
        turtle.turn_by(-turn_angle);
        break;
    case symbol_push:
        turtle.push();
        break;
    case symbol_pop:
        turtle.pop();
        break;
    default:
        break;
    }
}

const TLine& TTree::get_line(std::int32_t i) const {
    // The store's own indexing has no range check, so this test is what keeps a bad index from
    // reading outside the chunks.
    if (i < 0 || i >= lines.size()) throw ELindenmayerError(format_text(illegal_line_access_text, i));
    return lines[i];
}

std::vector<std::string> TTree::rule_list() const {
    std::vector<std::string> list{start_symbol.name};
    for (const Tproduction& production : productions)
        list.push_back(production.rule_text());
    return list;
}

void TTree::check_budget(const TSymbol& symbol, int d) const {
    if (d <= 0) return; // depth 0 draws at most one line; a negative depth is generate's to refuse
    int root = production_index(symbol.name);
    // A start symbol without a rule is left to generate, which raises the error with the symbol's
    // name.
    if (root < 0) return;
    count_expansion(root, d);
}

std::optional<TTree::TExpansion_Count> TTree::count_expansion(int p, int d) const {
    // Walks the same (rule, depth) pairs as generate, in the same order, but each pair once. Every pair
    // counted is reached by the expansion, so the work of counting never exceeds the expansion's
    // steps, and a count beyond the budget means the expansion would go beyond it as well.
    struct TFrame {
        int production;
        int d;
        size_t next;
        TExpansion_Count count;
    };
    // Finished pairs and their totals. For "F = F + F" at depth 10 the second F of a body finds
    // its pair here, so 30 symbols are walked in place of 3069 expansion steps.
    std::unordered_map<long long, TExpansion_Count> counted;
    long long work = 0;
    std::vector<TFrame> frames{{p, d, 0, {}}};
    for (;;) {
        TFrame& frame = frames.back();
        const std::vector<TSymbol>& body = productions[frame.production].get_body();
        if (frame.next == body.size() || frame.count.stops) {
            const TExpansion_Count done = frame.count;
            counted.emplace(pair_key(frame.production, frame.d), done);
            frames.pop_back();
            if (frames.empty()) return done;
            TExpansion_Count& parent = frames.back().count;
            parent.lines += done.lines;
            parent.steps += done.steps;
            // A stop passes up through all waiting frames, since generate throws at that symbol
            // and nothing after it is expanded.
            parent.stops = done.stops;
            // Both addends have passed this test before, so a sum is at most twice the budget when
            // it is checked.
            if (parent.lines > budget.max_lines) refuse_lines();
            if (parent.steps > budget.max_steps) refuse_steps();
            continue;
        }
        const size_t at = frame.next++;
        ++frame.count.steps;
        if (++work > budget.max_steps || frame.count.steps > budget.max_steps) refuse_steps();
        if (body[at].symbol_kind != symbol_draw) continue;
        if (frame.d == 1) {
            if (++frame.count.lines > budget.max_lines) refuse_lines();
            continue;
        }
        const int child = body_productions[frame.production][at];
        if (child < 0) {
            frame.count.stops = true;
            continue;
        }
        // A pair found here is always finished: the depth falls by one per level, so a rule that
        // contains itself never meets its own unfinished pair.
        auto known = counted.find(pair_key(child, frame.d - 1));
        if (known != counted.end()) {
            frame.count.lines += known->second.lines;
            frame.count.steps += known->second.steps;
            frame.count.stops = known->second.stops;
            if (frame.count.lines > budget.max_lines) refuse_lines();
            if (frame.count.steps > budget.max_steps) refuse_steps();
            continue;
        }
        // Gives up without a verdict; generate then applies the budget while it draws.
        if (counted.size() >= max_counted_pairs) return std::nullopt;
        const int child_depth = frame.d - 1;
        frames.push_back({child, child_depth, 0, {}}); // frame is not used past this point
    }
}
