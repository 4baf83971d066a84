#pragma once
// An L-system: a start symbol, rules "<symbol> = <production>", a depth and a turning angle, turned
// into the list of lines its turtle draws. The expansion runs depth first and never builds the
// expanded string, so memory holds only the lines; a budget on lines and on expansion steps keeps a
// crafted rule set from exhausting the machine.
#include "Real48.h"
#include "Turtle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// What a symbol does when the turtle interprets it.
enum : std::uint8_t {
    symbol_draw = 0,          // any other token: drawn at depth 0, replaced by its rule above it
    symbol_move = 1,          // "f"
    symbol_turn_positive = 2, // "-": heading + angle
    symbol_turn_negative = 3, // "+": heading - angle
    symbol_push = 4,          // "["
    symbol_pop = 5,           // "]"
};

struct TSymbol {
    std::string name;
    std::uint8_t symbol_kind = symbol_draw;
};

// The symbol for one token of a production; tokens compare case-sensitively ("F" draws, "f" moves).
TSymbol symbol_of_token(const std::string& token);

class Tproduction {
  public:
    // "head = body"; without "=" the whole trimmed text is the head and the body is empty.
    explicit Tproduction(std::string rule_text);

    const TSymbol& get_head() const { return head; }
    const std::vector<TSymbol>& get_body() const { return body; }
    // The head, " = ", then every body symbol followed by one blank.
    std::string rule_text() const;

  private:
    TSymbol head;
    std::vector<TSymbol> body;
};

// The lines of one drawing in chunks, so that a large drawing never needs one huge block nor the
// double-size moment of a growing array.
class TLine_Store {
  public:
    void clear() {
        chunks.clear();
        count = 0;
    }
    void push_back(const TLine& line);
    const TLine& operator[](std::int32_t i) const { return chunks[i >> chunk_bits][i & chunk_mask]; }
    std::int32_t size() const { return count; }

  private:
    static constexpr int chunk_bits = 15;
    static constexpr std::int32_t chunk_mask = (1 << chunk_bits) - 1;
    std::vector<std::unique_ptr<TLine[]>> chunks;
    std::int32_t count = 0;
};

// What one build may take. The defaults keep the largest drawing near 320 MB (10 million lines of 32
// bytes) and the longest expansion to a few seconds.
struct TLindenmayer_Budget {
    // The most lines one drawing may hold.
    std::int32_t max_lines = 10'000'000;
    // The most body symbols one expansion may process, drawing or not.
    long long max_steps = 400'000'000;
};

class TTree {
  public:
    // Raises what build raises.
    TTree(const std::vector<std::string>& rule_lines, long double angle_degrees, std::int16_t depth,
          TLindenmayer_Budget budget = {});

    // Starts from an empty drawing and a turtle at home. The first rule line, untrimmed, is the start
    // symbol; every further line is a production. An error ends the build and leaves the lines drawn
    // so far; a build that would exceed the budget is refused before it draws anything.
    void build(const std::vector<std::string>& rule_lines, std::int16_t depth, long double angle_degrees);
    // Expands symbol d levels deep, interpreting what it reaches.
    void generate(const TSymbol& symbol, int d);
    // The first production, in rule order, whose head is exactly the symbol's name; nullptr if none.
    const Tproduction* find_production(const TSymbol& symbol) const;
    void interpret(const TSymbol& symbol);
    // i from 0; ELindenmayerError outside the drawing.
    const TLine& get_line(std::int32_t i) const;
    std::int32_t line_count() const { return lines.size(); }
    // The start symbol, then every rule's rule_text; the caller owns the list.
    std::vector<std::string> rule_list() const;

    TReal48 get_turn_angle() const { return turn_angle; }
    std::int16_t get_depth() const { return depth; }
    const TSymbol& get_start_symbol() const { return start_symbol; }
    const std::vector<Tproduction>& get_productions() const { return productions; }
    const TTurtle& get_turtle() const { return turtle; }
    const TLindenmayer_Budget& get_budget() const { return budget; }

  private:
    struct TExpansion_Count {
        long long lines = 0;
        long long steps = 0;
        // The expansion meets a symbol without a rule and ends there.
        bool stops = false;
    };

    int production_index(const std::string& name) const;
    void resolve_productions();
    // Refuses, before anything is drawn, an expansion that would exceed the budget.
    void check_budget(const TSymbol& symbol, int d) const;
    // The lines and steps of expanding production p at depth d >= 1; nullopt when the rule set has
    // too many distinct (rule, depth) pairs to count cheaply, which leaves the checks to generate.
    std::optional<TExpansion_Count> count_expansion(int p, int d) const;

    [[noreturn]] void refuse_lines() const;
    [[noreturn]] void refuse_steps() const;

    TLindenmayer_Budget budget;
    TReal48 turn_angle = 0;
    std::int16_t depth = 0;
    TLine_Store lines;
    std::vector<Tproduction> productions;
    TTurtle turtle;
    TSymbol start_symbol;
    // For production p, the production of each body symbol of kind symbol_draw (-1: none, or another kind).
    std::vector<std::vector<int>> body_productions;
    std::unordered_map<std::string, int> first_production;
    long long steps = 0;
};
