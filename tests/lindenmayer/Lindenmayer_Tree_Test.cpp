#include "Lindenmayer_Error.h"
#include "Lindenmayer_Tree.h"
#include "Number_Text.h"
#include "Reference_Drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> palette_rules{"F", "F = F [ + F ] F [ - F ] F "};

std::string build_error(const std::vector<std::string>& rules, int depth, TLindenmayer_Budget budget = {}) {
    try {
        TTree tree(rules, 25.7L, static_cast<std::int16_t>(depth), budget);
    } catch (const ELindenmayerError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(Real48, KeepsFortySignificantBitsRoundingToNearest) {
    // 25.7 needs more bits than the type has; the nearest 48-bit value lies above it.
    EXPECT_EQ(real48(25.7L), 883045276058.0 / 34359738368.0); // 25.70000000001164
    EXPECT_EQ(real48(25.7L), real48(real48(25.7L)));
    EXPECT_EQ(real48(1.0L + 0x1p-40L), 1.0);           // half of the last place: to even
    EXPECT_EQ(real48(1.0L + 0x1p-39L), 1.0 + 0x1p-39); // exactly representable
    EXPECT_EQ(real48(-(1.0L + 0x1.8p-40L)), -(1.0 + 0x1p-39));
    EXPECT_EQ(real48(0x1p-140L), 0.0);
    EXPECT_THROW(real48(0x1p130L), EOverflow);
}

TEST(Real48, BitRoundingAgreesWithTheLibraryRounding) {
    // The fast path works on the bits of the 80-bit value; halves, carries into the next power of two
    // and both ends of the range are where it could part from frexp/ldexp.
    std::vector<long double> values{0x1p-128L,
                                    0x1.fffffffffffffffep-129L,
                                    0x1p-129L,
                                    0x1.ffffffffffp126L,
                                    0x1.ffffffffff8p126L,
                                    -0x1.ffffffffff7fffffp126L,
                                    1.0L / 3,
                                    -2.0L / 3};
    std::uint64_t state = 12345;
    for (int i = 0; i < 100000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        long double value = std::ldexp(static_cast<long double>(state >> 1) / 0x1p63L + 0.5L,
                                       static_cast<int>(state % 280) - 140);
        if (i % 3 == 0) { // exactly between two neighbouring 48-bit values
            const int exponent = std::ilogb(value);
            value = std::ldexp(std::nearbyint(std::ldexp(value, 39 - exponent)) + 0.5L, exponent - 39);
        }
        values.push_back(i % 2 ? -value : value);
    }
    for (long double value : values) {
        bool fast_failed = false, portable_failed = false;
        double fast = 0, portable = 0;
        try {
            fast = real48_detail::round_x87(value);
        } catch (const EOverflow&) {
            fast_failed = true;
        }
        try {
            portable = real48_detail::round_portably(value);
        } catch (const EOverflow&) {
            portable_failed = true;
        }
        ASSERT_EQ(fast_failed, portable_failed) << static_cast<double>(value);
        ASSERT_EQ(fast, portable) << static_cast<double>(value);
    }
}

TEST(Turtle, StackHoldsTwentyFivePositionsAndRestoresThem) {
    TTurtle turtle;
    turtle.home();
    EXPECT_EQ(turtle.position().x, 1.0);
    EXPECT_EQ(turtle.position().heading, real48(1.572L));
    for (int i = 0; i < TTurtle::stack_size; ++i) {
        turtle.push();
        turtle.turn_by(0.5L);
        turtle.move_by(2);
    }
    try {
        turtle.push();
        FAIL() << "a 26th save was accepted";
    } catch (const ELindenmayerError& error) {
        EXPECT_STREQ(error.what(), "Exceeding maximum stack of 25");
    }
    for (int i = 0; i < TTurtle::stack_size; ++i)
        turtle.pop();
    EXPECT_EQ(turtle.position().x, 1.0);
    EXPECT_EQ(turtle.position().y, 1.0);
    EXPECT_EQ(turtle.position().heading, real48(1.572L));
    EXPECT_THROW(turtle.pop(), ELindenmayerError);
}

TEST(Production, TokensAndRuleText) {
    struct Case {
        const char* rule;
        const char* head;
        std::vector<std::pair<std::string, int>> body;
        const char* text;
    };
    const std::vector<Case> cases{
        {"F = F [ + F ] F [ - F ] F ",
         "F",
         {{"F", 0},
          {"[", 4},
          {"+", 3},
          {"F", 0},
          {"]", 5},
          {"F", 0},
          {"[", 4},
          {"-", 2},
          {"F", 0},
          {"]", 5},
          {"F", 0}},
         "F = F [ + F ] F [ - F ] F "},
        // Without blanks, letters and digits after a letter run together; everything else stands alone.
        {"F=F1+Xa-ff[f]",
         "F",
         {{"F1", 0}, {"+", 3}, {"Xa", 0}, {"-", 2}, {"ff", 0}, {"[", 4}, {"f", 1}, {"]", 5}},
         "F = F1 + Xa - ff [ f ] "},
        {"  G  ", "G", {}, "G = "},
        {"", "", {}, " = "},
        {"A = 1B*", "A", {{"1", 0}, {"B", 0}, {"*", 0}}, "A = 1 B * "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        Tproduction production(c.rule);
        EXPECT_EQ(production.get_head().name, c.head);
        EXPECT_EQ(production.get_head().symbol_kind, symbol_draw);
        ASSERT_EQ(production.get_body().size(), c.body.size());
        for (size_t i = 0; i < c.body.size(); ++i) {
            EXPECT_EQ(production.get_body()[i].name, c.body[i].first);
            EXPECT_EQ(production.get_body()[i].symbol_kind, c.body[i].second);
        }
        EXPECT_EQ(production.rule_text(), c.text);
    }
}

TEST(Tree, FiveLinesOfTheBranchingRuleAtDepthOne) {
    TTree tree(palette_rules, 25.7L, 1);
    ASSERT_EQ(tree.line_count(), 5);
    const double expected[5][4] = {
        {-1, -1, -0.99759, -3.00000},
        {-0.99759, -3.00000, -1.86274, -4.80320},
        {-0.99759, -3.00000, -0.99519, -5.00000},
        {-0.99519, -5.00000, -0.12570, -6.80111},
        {-0.99519, -5.00000, -0.99278, -7.00000},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TLine& line = tree.get_line(i);
        EXPECT_NEAR(line.x1, expected[i][0], 5e-6);
        EXPECT_NEAR(line.y1, expected[i][1], 5e-6);
        EXPECT_NEAR(line.x2, expected[i][2], 5e-6);
        EXPECT_NEAR(line.y2, expected[i][3], 5e-6);
    }
    // Line 2 starts exactly where line 1 ended: the position restored by "]" is the saved one.
    EXPECT_EQ(tree.get_line(2).x1, tree.get_line(0).x2);
    EXPECT_EQ(tree.get_line(2).y1, tree.get_line(0).y2);
    EXPECT_EQ(tree.get_turtle().get_stack_count(), 0);
}

TEST(Tree, LineCountGrowsAsFiveToTheDepth) {
    long long expected = 1;
    for (int depth = 0; depth <= 7; ++depth) {
        SCOPED_TRACE(depth);
        TTree tree(palette_rules, 25.7L, static_cast<std::int16_t>(depth));
        EXPECT_EQ(tree.line_count(), expected);
        expected *= 5;
    }
}

TEST(Tree, AgreesWithAStringRewritingDrawing) {
    struct Case {
        std::vector<std::string> rules;
        std::map<std::string, std::vector<std::string>> reference_rules;
        int depth;
        long double angle;
    };
    const std::vector<Case> cases{
        {palette_rules, {{"F", {"F", "[", "+", "F", "]", "F", "[", "-", "F", "]", "F"}}}, 4, 25.7L},
        // Two symbols, moves without lines, and turns outside any bracket.
        {{"X", "X = F [ - X ] f F [ + X ] - X", "F = F F"},
         {{"X", {"F", "[", "-", "X", "]", "f", "F", "[", "+", "X", "]", "-", "X"}}, {"F", {"F", "F"}}},
         5,
         22.5L},
        {{"A", "A = A - B - - B + A + + A A + B -", "B = + A - B B - - B - A + + A + B"},
         {{"A", {"A", "-", "B", "-", "-", "B", "+", "A", "+", "+", "A", "A", "+", "B", "-"}},
          {"B", {"+", "A", "-", "B", "B", "-", "-", "B", "-", "A", "+", "+", "A", "+", "B"}}},
         3,
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules.back());
        TTree tree(c.rules, c.angle, static_cast<std::int16_t>(c.depth));
        const std::vector<TReference_Line> reference =
            reference_drawing(c.rules.front(), c.reference_rules, c.depth, c.angle);
        ASSERT_EQ(tree.line_count(), static_cast<std::int32_t>(reference.size()));
        for (std::int32_t i = 0; i < tree.line_count(); ++i) {
            const TLine& line = tree.get_line(i);
            const TReference_Line& want = reference[static_cast<size_t>(i)];
            ASSERT_NEAR(line.x1, want.x1, 1e-6) << "line " << i;
            ASSERT_NEAR(line.y1, want.y1, 1e-6) << "line " << i;
            ASSERT_NEAR(line.x2, want.x2, 1e-6) << "line " << i;
            ASSERT_NEAR(line.y2, want.y2, 1e-6) << "line " << i;
        }
    }
}

TEST(Tree, MovesLeaveGapsAndSymbolsAreCaseSensitive) {
    TTree gap({"F", "F = F f F"}, 25.7L, 1);
    ASSERT_EQ(gap.line_count(), 2);
    const TLine& first = gap.get_line(0);
    const TLine& second = gap.get_line(1);
    EXPECT_NEAR(std::hypot(second.x1 - first.x2, second.y1 - first.y2), 2.0, 1e-9);

    // "ff" is one symbol that draws, not two moves.
    EXPECT_EQ(TTree({"F", "F = ff"}, 25.7L, 1).line_count(), 1);
    // "X = + f" draws nothing at depth 1.
    EXPECT_EQ(TTree({"X", "X = + f"}, 25.7L, 1).line_count(), 0);
    // The start symbol is the whole first line: "F+F" is one symbol, drawn once at depth 0.
    EXPECT_EQ(TTree({"F+F", "F = F F"}, 25.7L, 0).line_count(), 1);
    // The first of two rules for the same head wins.
    EXPECT_EQ(TTree({"F", "F = F F", "F = F F F"}, 25.7L, 2).line_count(), 4);
}

TEST(Tree, ErrorTexts) {
    struct Case {
        std::vector<std::string> rules;
        int depth;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"F"}, 1, "You should at least specify a start symbol and one rule"},
        {{}, 0, "You should at least specify a start symbol and one rule"},
        {{"F+F", "F = F F"}, 1, "Unknown symbol (F+F) in generate"},
        {{"F", "F = F G"}, 2, "Unknown symbol (G) in generate"},
        // Six lines are drawn before G stops the expansion; the 6^20 lines it would need otherwise
        // must not turn this into a budget refusal.
        {{"F", "F = F G F F F F"}, 20, "Unknown symbol (G) in generate"},
        {{"F ", "F = F"}, 1, "Unknown symbol (F ) in generate"}, // the start symbol is not trimmed
        {{"F", "F = " + std::string(26, '[') + "F"}, 1, "Exceeding maximum stack of 25"},
        {{"F", "F = F ] F"}, 1, "Stack underflow while poping stack"},
        {{"F", "F = F"}, -1, "Negative depth (-1) in generate; the depth should be 0 or more"},
        {{"F", "F = F"}, -32768, "Negative depth (-32768) in generate; the depth should be 0 or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(build_error(c.rules, c.depth), c.message);
    }
    // Without the error cases' neighbours the same rules build.
    EXPECT_EQ(TTree({"F", "F = F G"}, 25.7L, 1).line_count(), 2);
    EXPECT_EQ(TTree({"F", "F = " + std::string(25, '[') + "F"}, 25.7L, 1).line_count(), 1);

    TTree tree(palette_rules, 25.7L, 1);
    for (std::int32_t bad : {-1, 5, 2147483647}) {
        try {
            tree.get_line(bad);
            ADD_FAILURE() << bad;
        } catch (const ELindenmayerError& error) {
            EXPECT_EQ(error.what(), "Illegal access in get_line (" + std::to_string(bad) + ")");
        }
    }
}

TEST(Tree, AFailedBuildKeepsTheLinesDrawnSoFar) {
    // F and F at depth 1 draw four lines each and H one, then G has no rule.
    TTree tree({"F", "F = F"}, 25.7L, 0);
    EXPECT_THROW(tree.build({"F", "F = F F H G", "H = F"}, 2, 25.7L), ELindenmayerError);
    EXPECT_EQ(tree.line_count(), 4 + 4 + 1);
}

TEST(Tree, RuleListGivesTheStartSymbolAndTheRuleTexts) {
    TTree tree({"F", "F=F+F", "", "G"}, 25.7L, 1);
    EXPECT_EQ(tree.rule_list(), (std::vector<std::string>{"F", "F = F + F ", " = ", "G = "}));
    EXPECT_NE(tree.find_production(TSymbol{"G", symbol_draw}), nullptr);
    EXPECT_EQ(tree.find_production(TSymbol{"g", symbol_draw}), nullptr);
    EXPECT_NEAR(tree.get_turn_angle(), 25.7 * 3.14159265358979323846 / 180, 1e-11);
    EXPECT_EQ(real48(tree.get_turn_angle()), tree.get_turn_angle());
}

TEST(Budget, LinesAreRefusedBeforeDrawingAtTheLimitItself) {
    const TLindenmayer_Budget small{125, 1000000};
    EXPECT_EQ(TTree(palette_rules, 25.7L, 3, small).line_count(), 125);
    EXPECT_EQ(build_error(palette_rules, 4, small), "Drawing exceeds the maximum of 125 lines");

    // The default budget: depth 10 (9,765,625 lines) is the deepest the palette's rule may go. Deeper
    // builds are refused by counting ahead, before a single line is drawn.
    TTree tree(palette_rules, 25.7L, 1);
    for (int depth : {11, 30, 32767}) {
        SCOPED_TRACE(depth);
        try {
            tree.build(palette_rules, static_cast<std::int16_t>(depth), 25.7L);
            ADD_FAILURE() << "built";
        } catch (const ELindenmayerError& error) {
            EXPECT_STREQ(error.what(), "Drawing exceeds the maximum of 10000000 lines");
        }
        EXPECT_EQ(tree.line_count(), 0);
    }
}

// Each level expands into four of the next; the last one only turns, so nothing is ever drawn.
std::vector<std::string> fourfold_rules(int levels) {
    std::vector<std::string> rules{"A1"};
    for (int level = 1; level < levels; ++level)
        rules.push_back(
            format_text("A%d = A%d A%d A%d A%d", level, level + 1, level + 1, level + 1, level + 1));
    rules.push_back(format_text("A%d = + + - -", levels));
    return rules;
}

TEST(Budget, StepsWithoutLinesAreBoundedToo) {
    // 4 + 16 + ... + 4^15 = 1,431,655,764 steps and not a single line.
    EXPECT_EQ(build_error(fourfold_rules(15), 15), "Expansion exceeds the maximum of 400000000 steps");
    // 4 + ... + 4^10 = 1,398,100 steps: the limit itself is allowed, one step less is not.
    EXPECT_EQ(build_error(fourfold_rules(10), 10, {1000, 1398100}), "(no error)");
    EXPECT_EQ(build_error(fourfold_rules(10), 10, {1000, 1398099}),
              "Expansion exceeds the maximum of 1398099 steps");
}

TEST(Budget, GenerateChecksOnItsOwnWhenCalledDirectly) {
    // generate outside build does not count ahead; it must still stop at the budget.
    TTree tree(palette_rules, 25.7L, 0, {100, 1000000});
    try {
        tree.generate(tree.get_start_symbol(), 3);
        FAIL() << "125 lines drawn under a budget of 100";
    } catch (const ELindenmayerError& error) {
        EXPECT_STREQ(error.what(), "Drawing exceeds the maximum of 100 lines");
    }
    EXPECT_EQ(tree.line_count(), 100);

    TTree steps(palette_rules, 25.7L, 0, {1000000, 50});
    EXPECT_THROW(steps.generate(steps.get_start_symbol(), 3), ELindenmayerError);
}

} // namespace
