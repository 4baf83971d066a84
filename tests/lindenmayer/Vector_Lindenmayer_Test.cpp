/*
 * Exercises the L-system vector from outside: building it from rules or text, reading elements by
 * index, scanning its extremes, drawing it, and writing and rereading its file section. Many tests
 * start from make_palette_lindenmayer, whose rule turns one line into five, so expected sizes are
 * powers of five times two ends per line. Failures become strings through error_of, and drawings
 * become lists of segments through TLine_Canvas. Section texts go through read_into, either
 * palette_file or what section_with puts together. The extended_format setting is global, so
 * several tests set it before they read.
 */
#include "Lindenmayer_Error.h"
#include "Reference_Drawing.h"
#include "User_Interface.h"
#include "Vector_Info.h"
#include "Vector_Lindenmayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Joins the error's class and message into one string, so that a single comparison checks both. An
// action that throws nothing gives "(no error)", which matches no expected error. Something thrown
// that does not derive from std::exception is not caught here.
std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error_class_name(error) + ": " + error.what();
    }
    return "(no error)";
}

// Records the lines drawn on it, as pairs of end points.
class TLine_Canvas : public TCanvas {
  public:
    struct Segment {
        int x1, y1, x2, y2;
    };
    std::vector<Segment> segments;
    TColor pen = 0;

    int width() const override { return 1000; }
    int height() const override { return 1000; }
    void set_pen_color(TColor color) override { pen = color; }
    void set_pen_width(int) override {}
    // The position is remembered without recording anything; it becomes the start of the next
    // segment.
    void move_to(int x, int y) override { at_x = x, at_y = y; }
    void line_to(int x, int y) override {
        segments.push_back({at_x, at_y, x, y});
        // The pen stays where the line ended, so a further line_to without a move_to continues
        // from that point.
        move_to(x, y);
    }
    void set_pixel(int, int, TColor) override {}
    TColor get_pixel(int, int) const override { return 0; }
    void fill_rect(int, int, int, int, TColor) override {}

  private:
    int at_x = 0, at_y = 0;
};

// This is both the text the writer must produce byte for byte and a template that later tests
// change by searching for "32768" and "Depth = 4", so those pieces must stay findable. The colour
// is 0x008000 written in decimal. The angle is 25.7 as stored: rounding to 48 bits raises it by
// about 1.16e-11, which shows in the last digits.
const char* const palette_file = "Lindenmayer: Lindenmayer = 1250\r\n"
                                 "Color = 32768\r\n"
                                 "...\r\n"
                                 "Depth = 4\r\n"
                                 "Angle = 25.7000000000116\r\n"
                                 "Name  = Lindenmayer\r\n"
                                 "Axiom = F\r\n"
                                 "\r\n"
                                 "[Start Rules]\r\n"
                                 "F = F [ + F ] F [ - F ] F \r\n"
                                 "[End]\r\n"
                                 "\r\n";

// A section as the project reader hands it over: positioned after the header line.
void read_into(TLindenmayer_Vector& vector, const std::string& text) {
    TText_Reader reader = TText_Reader::from_text(text);
    reader.read_line();
    vector.read_section(reader);
}

// The common lines end at "...", and the vector's own keys follow. Both arguments must bring their
// own line ends, and the rules their own [End], so that a test can leave it out.
std::string section_with(const std::string& keys, const std::string& rules) {
    return "Lindenmayer: Tree = 10\r\nColor = 255\r\n...\r\n" + keys + "[Start Rules]\r\n" + rules;
}

TEST(Lindenmayer_Vector, PaletteVectorHasItsDefaultsAndSize) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto vector = make_palette_lindenmayer();
    EXPECT_EQ(vector->get_type_word(), "Lindenmayer");
    EXPECT_EQ(vector->get_name(), "Lindenmayer");
    EXPECT_EQ(vector->get_depth(), 4);
    // The 48-bit format keeps 40 significant bits. 25.7 needs five of them before the point, which
    // leaves 35 after it: 25.7 * 2^35 = 883045276057.6, rounded to 883045276058. The fraction
    // states that value exactly, so the comparison needs no tolerance.
    EXPECT_EQ(vector->get_angle(), 883045276058.0 / 34359738368.0);
    EXPECT_EQ(vector->get_colour(), 0x008000u);
    EXPECT_TRUE(vector->has_dimension(dimension_x));
    EXPECT_TRUE(vector->has_dimension(dimension_y));
    EXPECT_FALSE(vector->has_dimension(dimension_z));
    // The rule has five F in its body, so depth 4 gives 5^4 = 625 lines, and two end points per
    // line give the size of 1250.
    ASSERT_EQ(vector->get_tree()->line_count(), 625);
    EXPECT_EQ(vector->get_size(), 1250);
    vector->set_dimension(dimension_x);
    // Element 1 is the start of the first line. The turtle starts at (1, 1) and coordinates are
    // stored negated, hence -1 in both dimensions.
    EXPECT_EQ(vector->get_value(1), -1);
    vector->set_dimension(dimension_y);
    EXPECT_EQ(vector->get_value(1), -1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Lindenmayer_Vector, ElementsAreLineStartsAndEndsAndWrapAround) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto vector = make_palette_lindenmayer();
    const TTree& tree = *vector->get_tree();
    struct Case {
        std::int32_t index;
        std::int32_t line;
        bool start;
    };
    const std::vector<Case> cases{
        {1, 0, true},     {2, 0, false},   {3, 1, true},  {1250, 624, false}, {1251, 0, true},
        {1254, 1, false}, {2501, 0, true}, {0, 0, false}, // (0 - 1) rem 1250 = -1 truncates to line 0, odd:
                                                          // its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const TLine& line = tree.get_line(c.line);
        vector->set_dimension(dimension_x);
        EXPECT_EQ(vector->get_value(c.index), c.start ? line.x1 : line.x2);
        vector->set_dimension(dimension_y);
        EXPECT_EQ(vector->get_value(c.index), c.start ? line.y1 : line.y2);
    }
    EXPECT_EQ(vector->value_at(1251), vector->value_at(1));
    vector->set_dimension(dimension_z);
    EXPECT_EQ(vector->get_value(5), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "Trying to set dimension to a non-existing one for vector: Lindenmayer"});
    vector->set_dimension(dimension_y);
    // Below zero the index is not wrapped back into range: (-2 - 1) rem 1250 = -3, and -3 / 2
    // truncates to line -1, which get_line refuses. Index 0 escapes this because -1 / 2 truncates
    // to 0.
    EXPECT_EQ(error_of([&] { vector->get_value(-2); }), "ELindenmayerError: Illegal access in get_line (-1)");
}

TEST(Lindenmayer_Vector, UpdateScansXThenYAndEndsOnY) {
    auto vector = make_palette_lindenmayer();
    vector->update();
    EXPECT_EQ(vector->get_dimension(), dimension_y);
    // The extremes are gathered here directly from the tree's lines, so that update is checked
    // against something other than its own scan.
    long double low[2] = {1e9, 1e9}, high[2] = {-1e9, -1e9};
    for (std::int32_t m = 0; m < vector->get_tree()->line_count(); ++m) {
        const TLine& line = vector->get_tree()->get_line(m);
        for (long double x : {line.x1, line.x2})
            low[0] = std::min(low[0], x), high[0] = std::max(high[0], x);
        for (long double y : {line.y1, line.y2})
            low[1] = std::min(low[1], y), high[1] = std::max(high[1], y);
    }
    for (int d : {dimension_x, dimension_y}) {
        // The dimension constant also indexes the arrays, so dimension_x must be 0 and dimension_y
        // 1 to match the order in which they were filled.
        EXPECT_EQ(vector->own_min(d), low[d]) << d;
        EXPECT_EQ(vector->own_max(d), high[d]) << d;
    }
    // The turtle starts upward, so the negated y only falls from -1.
    EXPECT_EQ(vector->own_max(dimension_y), -1);
}

// A build must either replace the drawing completely or leave it alone. Comparing the tree's
// address as well as the size shows that the old tree was not rebuilt into an equal one.
TEST(Lindenmayer_Vector, FailedBuildKeepsTheTreeAndSize) {
    auto vector = make_palette_lindenmayer();
    const TTree* before = vector->get_tree();
    struct Case {
        std::vector<std::string> rules;
        std::string error;
    };
    // The refusals come from three stages: an axiom without a rule, a symbol G that has no rule
    // when the next level needs to rewrite it, and a "]" with no saved position to return to.
    const std::vector<Case> cases{
        {{"F"}, "ELindenmayerError: You should at least specify a start symbol and one rule"},
        {{"F", "F = F G"}, "ELindenmayerError: Unknown symbol (G) in generate"},
        {{"F", "F = ] F"}, "ELindenmayerError: Stack underflow while poping stack"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_of([&] { vector->build_rules(c.rules); }), c.error);
        EXPECT_EQ(vector->get_tree(), before);
        EXPECT_EQ(vector->get_size(), 1250);
    }
    // Setting the depth does not build anything, so the bad value comes to light in build_rules,
    // and the tree stays as it was.
    vector->set_depth_and_angle(-1, 25.7L);
    EXPECT_EQ(error_of([&] { vector->build_rules(palette_rule_lines()); }),
              "ELindenmayerError: Negative depth (-1) in generate; the depth should be 0 or more");
    // Depth 12 would need 5^12 = 244140625 lines, far above the limit of 10000000.
    vector->set_depth_and_angle(12, 25.7L);
    EXPECT_EQ(error_of([&] { vector->build_rules(palette_rule_lines()); }),
              "ELindenmayerError: Drawing exceeds the maximum of 10000000 lines");
    EXPECT_EQ(vector->get_size(), 1250);
}

TEST(Lindenmayer_Vector, DrawingNothingGivesSizeZeroAndElementReadsFail) {
    auto vector = std::make_unique<TLindenmayer_Vector>(0);
    vector->set_depth_and_angle(1, 25.7L);
    // Lowercase f moves the turtle without drawing, so one rewriting of X leaves "+ f": a valid
    // tree with no lines. This differs from a vector without a tree, whose error message is
    // another one.
    vector->build_rules({"X", "X = + f"});
    EXPECT_EQ(vector->get_size(), 0);
    // With a size of 0 there is nothing to take a remainder by, so the empty drawing has to be
    // refused before the index is wrapped.
    EXPECT_EQ(error_of([&] { vector->get_value(1); }),
              "ELindenmayerError: The L-system of Lindenmayer draws no lines");
    EXPECT_EQ(error_of([&] { vector->get_value(3); }),
              "ELindenmayerError: The L-system of Lindenmayer draws no lines");
    // The music model reads through value_at, which must not wrap onto an empty series.
    EXPECT_EQ(error_of([&] { vector->value_at(5); }),
              "ELindenmayerError: The L-system of Lindenmayer draws no lines");
    vector->update(); // reads nothing
    TLine_Canvas canvas;
    vector->draw(canvas, clRed, 0, 0, 100, 100);
    EXPECT_TRUE(canvas.segments.empty());
}

// A copy takes over the name and the size but not the tree, so a positive size does not prove that
// there is a drawing. Each operation tried here has to notice the missing tree itself and name the
// vector in its error.
TEST(Lindenmayer_Vector, WithoutATreeEveryUseIsAnErrorNotACrash) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto palette = make_palette_lindenmayer();
    palette->set_name("Tree");
    std::unique_ptr<TVector> copy = palette->create_copy();
    auto& vector = dynamic_cast<TLindenmayer_Vector&>(*copy);
    EXPECT_EQ(vector.get_tree(), nullptr);
    EXPECT_EQ(vector.get_size(), 1250);
    const std::string no_tree = "ELindenmayerError: The L-system of Tree has not been built";
    EXPECT_EQ(error_of([&] { vector.get_value(1); }), no_tree);
    EXPECT_EQ(error_of([&] { vector.value_at(2000); }), no_tree);
    EXPECT_EQ(error_of([&] { vector.update(); }), no_tree);
    EXPECT_EQ(error_of([&] {
                  TLine_Canvas canvas;
                  vector.draw(canvas, clRed, 0, 0, 10, 10);
              }),
              no_tree);
    EXPECT_EQ(error_of([&] { vector.edit(); }), no_tree);
    EXPECT_EQ(error_of([&] { vector.rule_list(); }), no_tree);
    EXPECT_EQ(error_of([&] { vector.set_parameter("Depth", 2); }), no_tree);
    // A vector that was never built, as a failed read leaves it, has size -1 and reads nothing.
    TLindenmayer_Vector fresh(0);
    EXPECT_EQ(fresh.get_size(), -1);
    // With size -1 the scan has nothing to go through and returns quietly, unlike the copy above,
    // whose size of 1250 makes update reach for the missing tree.
    fresh.update();
    EXPECT_EQ(error_of([&] { fresh.value_at(1); }),
              "ELindenmayerError: The L-system of Lindenmayer has not been built");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Lindenmayer_Vector, SetParameterRebuildsOrKeepsEverything) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto vector = make_palette_lindenmayer();
    EXPECT_TRUE(vector->set_parameter("Depth", 2));
    EXPECT_EQ(vector->get_depth(), 2);
    // Depth 2 gives 5^2 = 25 lines, so 50 elements. The change of angle further down bends the
    // lines but leaves their number as it is.
    EXPECT_EQ(vector->get_size(), 50);
    EXPECT_TRUE(vector->set_parameter("Angle", 90));
    EXPECT_EQ(vector->get_angle(), 90);
    // The turn angle is held in radians, so 90 degrees becomes pi / 2; the tolerance leaves room
    // for 48-bit rounding.
    EXPECT_NEAR(vector->get_tree()->get_turn_angle(), 1.5707963267949, 1e-11);
    EXPECT_EQ(vector->get_size(), 50);

    const TTree* before = vector->get_tree();
    EXPECT_EQ(error_of([&] { vector->set_parameter("Depth", -3); }),
              "ELindenmayerError: Negative depth (-3) in generate; the depth should be 0 or more");
    // The depth is a 16-bit value with 32767 as its largest, so 40000 is refused as a range error
    // before it can be stored as some other number.
    EXPECT_EQ(error_of([&] { vector->set_parameter("Depth", 40000); }), "ERangeError: Range check error");
    // After a refused value the previous depth is back along with the previous tree, so that the
    // settings still describe the drawing.
    EXPECT_EQ(vector->get_depth(), 2);
    EXPECT_EQ(vector->get_tree(), before);
    // An unknown name is reported through the user interface instead of being thrown, and nothing
    // is rebuilt.
    vector->set_parameter("Size", 3);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Unknown parameter for a Lindenmayer vector: Size"});
    EXPECT_EQ(vector->get_size(), 50);
}

TEST(Lindenmayer_Vector, DrawScalesIntoTheRectangleWithoutFlippingY) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto vector = std::make_unique<TLindenmayer_Vector>(0);
    vector->set_depth_and_angle(1, 25.7L);
    vector->build_rules(palette_rule_lines());
    // This finds the smallest and largest x and y, the extent that the drawing is scaled from.
    vector->update();
    TLine_Canvas canvas;
    vector->draw(canvas, clRed, 10, 20, 110, 220);
    EXPECT_EQ(canvas.pen, clRed);
    ASSERT_EQ(canvas.segments.size(), 5u);
    // Independently: the five lines scaled by hand from the turtle's path.
    const auto lines =
        reference_drawing("F", {{"F", {"F", "[", "+", "F", "]", "F", "[", "-", "F", "]", "F"}}}, 1, 25.7L);
    long double lo_x = 1e9, hi_x = -1e9, lo_y = 1e9, hi_y = -1e9;
    for (const auto& l : lines) {
        lo_x = std::min({lo_x, l.x1, l.x2}), hi_x = std::max({hi_x, l.x1, l.x2});
        lo_y = std::min({lo_y, l.y1, l.y2}), hi_y = std::max({hi_y, l.y1, l.y2});
    }
    // The smallest x lands on the left edge, 10, and the largest on 110; values between are
    // rounded to the nearest pixel, with halves going to the even one.
    auto px = [&](long double x) {
        return 10 + static_cast<int>(std::nearbyint((x - lo_x) / (hi_x - lo_x) * 100));
    };
    // A larger y gives a larger row, from 20 for the smallest to 220 for the largest, without
    // turning the axis over.
    auto py = [&](long double y) {
        return 20 + static_cast<int>(std::nearbyint((y - lo_y) / (hi_y - lo_y) * 200));
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(canvas.segments[i].x1, px(lines[i].x1));
        EXPECT_EQ(canvas.segments[i].y1, py(lines[i].y1));
        EXPECT_EQ(canvas.segments[i].x2, px(lines[i].x2));
        EXPECT_EQ(canvas.segments[i].y2, py(lines[i].y2));
    }
    // The first line starts at the largest y, -1, which is drawn at the bottom of the rectangle.
    EXPECT_EQ(canvas.segments[0].y1, 220);
    EXPECT_EQ(vector->get_dimension(), dimension_y);
    EXPECT_TRUE(vector->is_previewing());
    EXPECT_EQ(ui.process_events_calls, 5); // 100 pixels wide: the window breathes after each line

    // The next two drawings pin down the limit: a width of 33 - 1 = 32 pixels processes no events,
    // while 33 does. The counter adds up over all three drawings, so it stays at 5 and then
    // reaches 10.
    TLine_Canvas narrow;
    vector->draw(narrow, clRed, 1, 1, 33, 33);
    EXPECT_EQ(ui.process_events_calls, 5); // 32 pixels wide: it does not
    TLine_Canvas just_wide_enough;
    vector->draw(just_wide_enough, clRed, 0, 0, 33, 33);
    EXPECT_EQ(ui.process_events_calls, 10);
}

TEST(Lindenmayer_Vector, StoppingThePreviewStopsTheDrawing) {
    // The user interface clears the flag while the window breathes, as the preview's stop button does.
    class TStopping_Interface : public TRecording_User_Interface {
      public:
        TVector* vector = nullptr;
        void process_events() override { vector->stop_preview(); }
    } ui;
    TScoped_User_Interface scope(ui);
    auto vector = make_palette_lindenmayer();
    vector->update();
    // process_events follows this pointer, so it has to be set before a drawing wide enough to
    // process events begins.
    ui.vector = vector.get();
    TLine_Canvas canvas;
    vector->draw(canvas, clRed, 0, 0, 200, 200);
    // Events are processed after a line has been drawn, so the first of the 625 lines is there
    // when the flag is cleared, and the loop ends before the second.
    EXPECT_EQ(canvas.segments.size(), 1u);
}

TEST(Lindenmayer_Section, WritesExactlyTheFileText) {
    auto vector = make_palette_lindenmayer();
    TText_Writer writer;
    vector->write_section(writer);
    EXPECT_EQ(writer.text(), palette_file);
    // Under another name, the file still names the vector "Lindenmayer"; the vector keeps its own.
    vector->set_name("Bush");
    EXPECT_EQ(lindenmayer_file_text(*vector), palette_file);
    EXPECT_EQ(vector->get_name(), "Bush");
}

TEST(Lindenmayer_Section, ReadsBackRulesDepthAngleAndName) {
    // The setting decides whether the colour and the other common lines before "..." are read; the
    // colour of 255 expected below depends on it.
    vector_info().extended_format = true;
    auto vector = std::make_unique<TLindenmayer_Vector>(0);
    read_into(*vector, section_with("Depth = 3\r\nAngle = 33.3\r\nName  = Bush\r\nAxiom = X\r\n\r\n",
                                    "X = F [ - X ] F [ + X ] - X \r\n\r\nF = F F \r\n[End]\r\n\r\n"));
    ASSERT_NE(vector->get_tree(), nullptr);
    EXPECT_EQ(vector->get_name(), "Bush");
    EXPECT_EQ(vector->get_colour(), 255u);
    EXPECT_EQ(vector->get_depth(), 3);
    // 33.3 has no finite binary form, so the stored angle equals the rounded value and not 33.3L
    // itself.
    EXPECT_EQ(vector->get_angle(), real48(33.3L));
    // The empty line between the rules is not a rule.
    EXPECT_EQ(vector->rule_list(),
              (std::vector<std::string>{"X", "X = F [ - X ] F [ + X ] - X ", "F = F F "}));
    EXPECT_EQ(vector->get_size(), 2 * vector->get_tree()->line_count());
    EXPECT_GT(vector->get_size(), 0);
}

TEST(Lindenmayer_Section, WhatAReadMakesOfMalformedSections) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    vector_info().extended_format = true;
    struct Case {
        const char* what;
        std::string text;
        bool built;
        std::string name; // after the read
        int depth;
        std::vector<std::string> rules;
    };
    // The depth of 1 matters for the cases that use these keys: with "F = F G" a single rewriting
    // puts G into the word but never has to replace it, so a missing rule for G does no harm.
    const std::string keys = "Depth = 1\r\nAngle = 90\r\nName  = Bush\r\nAxiom = F\r\n\r\n";
    // Two kinds of failure differ in what they leave behind. A bad value or a refused build
    // restores the settings, so the name and depth 4 of a new vector remain. Where no build is
    // attempted, as without an axiom or rules, the keys already read stay. The [End] case builds
    // because depth 0 draws the axiom without needing a rule for F. The garbage gives its length
    // explicitly, since the zero byte would otherwise cut the text short.
    const std::vector<Case> cases{
        {"a depth beyond 16 bits is ignored with the whole section",
         section_with("Depth = 40000\r\nName  = Bush\r\nAxiom = F\r\n", "F = F F\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"a depth that is not a number",
         section_with("Depth = 2.5\r\nAxiom = F\r\n", "F = F F\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"an angle that is not a number",
         section_with("Angle = wide\r\nAxiom = F\r\n", "F = F F\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"an angle beyond the 48-bit range",
         section_with("Angle = 1E40\r\nAxiom = F\r\n", "F = F F\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"an unknown symbol at the depth",
         section_with("Depth = 2\r\nName  = Bush\r\nAxiom = F\r\n", "F = F G\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"a negative depth",
         section_with("Depth = -1\r\nAxiom = F\r\n", "F = F F\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"a depth beyond the line budget, refused at once",
         section_with("Depth = 30\r\nAxiom = F\r\n", "F = F [ + F ] F [ - F ] F\r\n[End]\r\n"),
         false,
         "Lindenmayer",
         4,
         {}},
        {"no axiom: the keys are taken, nothing is built",
         section_with("Depth = 2\r\nName  = Bush\r\n", "F = F\r\n[End]\r\n"),
         false,
         "Bush",
         2,
         {}},
        {"the file ends at [Start Rules]", section_with(keys, ""), false, "Bush", 1, {}},
        {"no [Start Rules] at all",
         "Lindenmayer: L = 1\r\n...\r\nDepth = 2\r\nAxiom = F\r\nF = F F\r\n",
         false,
         "Lindenmayer",
         2,
         {}},
        {"a last rule line without [End] is lost",
         section_with(keys, "F = F G\r\nG = F F\r\n"),
         true,
         "Bush",
         1,
         {"F", "F = F G "}},
        {"a single rule line without [End] is kept",
         section_with(keys, "F = F F\r\n"),
         true,
         "Bush",
         1,
         {"F", "F = F F "}},
        {"the first rule line is taken even when it is [End]",
         section_with("Depth = 0\r\nAxiom = F\r\n", "[End]\r\n\r\n"),
         true,
         "Lindenmayer",
         0,
         {"F", "[End] = "}},
        {"binary garbage",
         "L\r\n" + std::string("\x01\xff\xfe=\0\x80\r\n", 8) + "[Start Rules]\r\n\xff",
         false,
         "Lindenmayer",
         4,
         {}},
        {"an empty file", "", false, "Lindenmayer", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new vector, so that neither a tree nor settings from an earlier case
        // can show up in the next.
        TLindenmayer_Vector vector(0);
        read_into(vector, c.text);
        EXPECT_EQ(vector.get_tree() != nullptr, c.built);
        EXPECT_EQ(vector.get_name(), c.name);
        EXPECT_EQ(vector.get_depth(), c.depth);
        // rule_list throws when there is no tree, so a vector that was not built is checked by its
        // size instead.
        if (c.built)
            EXPECT_EQ(vector.rule_list(), c.rules);
        else
            EXPECT_EQ(vector.get_size(), -1);
    }
    // The reader reports nothing of its own.
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Lindenmayer_Section, AFailedReadKeepsAnExistingDrawing) {
    auto vector = make_palette_lindenmayer();
    const TTree* before = vector->get_tree();
    // The new name, depth and angle are valid by themselves; the build fails because depth 2 has
    // to rewrite G. They must be undone together with it, or they would describe a drawing that is
    // not there.
    read_into(*vector, section_with("Depth = 2\r\nAngle = 90\r\nName  = Bush\r\nAxiom = F\r\n",
                                    "F = F G\r\n[End]\r\n"));
    EXPECT_EQ(vector->get_tree(), before);
    EXPECT_EQ(vector->get_name(), "Lindenmayer");
    EXPECT_EQ(vector->get_depth(), 4);
    EXPECT_EQ(vector->get_angle(), real48(25.7L));
    EXPECT_EQ(vector->get_size(), 1250);
}

TEST(Lindenmayer_Section, BrokenCommonLinesStillReachTheProjectReader) {
    vector_info().extended_format = true;
    TLindenmayer_Vector vector(0);
    // Here [End] arrives before "...", so the common part is broken. That error leaves
    // read_section, whereas bad keys or rules end in a vector without a drawing.
    EXPECT_EQ(error_of([&] { read_into(vector, "Lindenmayer: L = 1\r\nColor = 1\r\n[End]\r\n"); }),
              "EIO: Not a legal Velutone file.");
    // Without the common lines (an old project) the colour line is just another ignored key.
    std::string old_project = palette_file;
    // The colour changes to 255 so that the test can tell reading from ignoring: the vector must
    // still have its default 0x008000 afterwards.
    old_project.replace(old_project.find("32768"), 5, "255");
    vector_info().extended_format = false;
    TLindenmayer_Vector old(0);
    read_into(old, old_project);
    // The setting outlives this test, so it is put back as soon as the read is done.
    vector_info().extended_format = true;
    EXPECT_EQ(old.get_colour(), 0x008000u);
    EXPECT_EQ(old.get_size(), 1250);
}

TEST(Lindenmayer_File, RoundTripKeepsRulesDepthAndAngleBitForBit) {
    // The process number in the folder name keeps test programs that run at the same time from
    // overwriting each other's file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lindenmayer_round_trip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        std::vector<std::string> rules;
        std::int16_t depth;
        long double angle;
    };
    // The angles cover values that 48 bits must round, 25.7 and 1/3, and exact ones, 22.5 and
    // -400.125, the last negative and beyond a full turn. The rules vary in spacing, and one list
    // ends in a line without "=".
    const std::vector<Case> cases{
        {palette_rule_lines(), 4, 25.7L},
        {{"X", "X=F[-X]F[+X]-X", "F=F F"}, 3, 22.5L},
        {{"A", "A = B - A - B", "B = A + B + A"}, 5, 1.0L / 3},
        {{"F", "F = F f F", "G"}, 0, -400.125L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules.back());
        TLindenmayer_Vector written(0);
        written.set_depth_and_angle(c.depth, c.angle);
        written.build_rules(c.rules);
        const std::string path = (folder / "round.l").string();
        write_lindenmayer_file(written, path);
        auto read = read_lindenmayer_file(path);
        ASSERT_NE(read->get_tree(), nullptr);
        // The comparison is with the written vector's list and not with the case's own rules,
        // because building may change their spacing.
        EXPECT_EQ(read->rule_list(), written.rule_list());
        EXPECT_EQ(read->get_depth(), c.depth);
        EXPECT_EQ(read->get_angle(), written.get_angle());
        EXPECT_EQ(read->get_size(), written.get_size());
        EXPECT_EQ(lindenmayer_file_text(*read), lindenmayer_file_text(written));
    }
    std::filesystem::remove_all(folder);
    // The folder has just been removed, so opening the file must fail. rfind with position 0 tests
    // whether the text starts with the class name and leaves the rest of the message open.
    EXPECT_EQ(
        error_of([&] { read_lindenmayer_file((folder / "missing.l").string()); }).rfind("EInOutError", 0),
        0u);
}

TEST(Lindenmayer_File, CraftedDeepFilesGiveNoDrawing) {
    // Depth 10 would still fit with 5^10 = 9765625 lines; 11 is the first beyond the limit, with
    // 48828125. At 32767, the largest 16-bit depth, the line count is too large for any built-in
    // integer, so the limit has to take effect before the count overflows.
    for (const char* depth : {"11", "30", "32767"}) {
        std::string text = palette_file;
        text.replace(text.find("Depth = 4"), 9, std::string("Depth = ") + depth);
        auto vector = read_lindenmayer_text(text);
        EXPECT_EQ(vector->get_tree(), nullptr) << depth;
        EXPECT_EQ(vector->get_size(), -1) << depth;
    }
}

} // namespace
