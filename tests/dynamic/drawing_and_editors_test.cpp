// Point clouds on a pixel canvas, and the editor logic that the dialogs wire up: the fields they open
// with, OK, Reset and the preview that always puts the parameters back.
#include "Colors.h"
#include "Dynamic_Editors.h"
#include "Dynamic_Kinds.h"
#include "Number_Text.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Every pixel that differs from the white background, by position.
std::map<std::pair<int, int>, TColor> painted(const TPixel_Canvas& canvas) {
    // Keyed by x first, then y. A point drawn in white cannot be told from the background and
    // would be missing here.
    std::map<std::pair<int, int>, TColor> result;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (canvas.get_pixel(x, y) != clWhite) result[{x, y}] = canvas.get_pixel(x, y);
    return result;
}

// As scope refers to ui, ui is declared first and outlives it.
class Drawing : public ::testing::Test {
  protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_F(Drawing, PointCloudIsScaledToTheRectangleWithYUpwards) {
    // (1.1, -0.1), (2.2, 1.1), (2.1, 2.2)
    TGBM_Vector vector(3);
    vector.update();
    // Eleven pixels wide and high, because the rectangle 0 to 10 includes its right and bottom
    // edges.
    TPixel_Canvas canvas(11, 11);
    vector.draw(canvas, clGreen, 0, 0, 10, 10);
    // X runs from 1.1 to 2.2 and Y from -0.1 to 2.2. For the second point Y is 1.2 / 2.3 of the
    // height, about 5.2 pixels up from row 10, which rounds to row 5. For the third, X is 1.0 /
    // 1.1 of the width, which gives column 9.
    const std::map<std::pair<int, int>, TColor> expected = {
        {{0, 10}, clGreen}, {{10, 5}, clGreen}, {{9, 0}, clGreen}};
    EXPECT_EQ(painted(canvas), expected);
    // No input is handled between the points here, unlike in the 41 by 41 drawing of the next
    // test.
    EXPECT_EQ(ui.process_events_calls, 0);
}

TEST_F(Drawing, DepthIsColouredThroughThePalette) {
    TLorenz_Vector vector(3);
    // Without lines, the painted pixels are the three points alone, and the count below can be
    // exact.
    vector.set_plot_lines(false);
    vector.update();
    // Selecting Z comes before get_value, which reads from the selected dimension.
    vector.set_dimension(dimension_z);
    const long double z2 = vector.get_value(2);
    const int n = color_palette().color_count();
    // Repeats the expected mapping: the depth of the second point, placed between the lowest and
    // highest depth, becomes a number from 1 to n that picks the palette entry.
    const TColor middle =
        color_palette().palette_color(TVector::map_to_pixels(1, n, z2, vector.own_min(2), vector.own_max(2)));
    TPixel_Canvas canvas(41, 41);
    vector.draw(canvas, clGreen, 0, 0, 40, 40);
    const auto points = painted(canvas);
    ASSERT_EQ(points.size(), 3u);
    std::vector<TColor> colours;
    for (const auto& [where, colour] : points)
        colours.push_back(colour);
    EXPECT_NE(std::find(colours.begin(), colours.end(), middle), colours.end());
    // The green passed to draw must not appear at all once depth decides the colour.
    EXPECT_EQ(std::find(colours.begin(), colours.end(), clGreen), colours.end());
    // A preview-sized drawing lets the window handle input after every point.
    EXPECT_EQ(ui.process_events_calls, 3);
}

TEST_F(Drawing, PlotLinesJoinThePoints) {
    THenon_Vector vector(2);
    vector.set_parameter("b", 0); // (1, 0), (1 - 1.4, 0): a horizontal segment
    vector.set_plot_lines(true);
    vector.update();
    TPixel_Canvas canvas(11, 11);
    vector.draw(canvas, clGreen, 0, 0, 10, 10);
    const auto points = painted(canvas);
    // The row has 11 pixels; asking for 10 leaves open whether a line paints its end point.
    EXPECT_GE(points.size(), 10u);
    for (const auto& [where, colour] : points)
        EXPECT_EQ(where.second, 5);
}

// Stops the preview from inside the drawing, as a Stop button does.
class Stopping_Canvas : public TPixel_Canvas {
  public:
    Stopping_Canvas(TVector& vector) : TPixel_Canvas(50, 50), vector_(vector) {}
    // The pixel is painted before it is counted, so the third one still appears on the canvas. The
    // test for exactly 3 makes the stop fire once.
    void set_pixel(int x, int y, TColor color) override {
        TPixel_Canvas::set_pixel(x, y, color);
        if (++pixels == 3) vector_.stop_preview();
    }
    int pixels = 0;

  private:
    // Held by reference, so the vector has to outlive the canvas.
    TVector& vector_;
};

TEST_F(Drawing, ClearingPreviewingEndsTheDrawing) {
    THenon_Vector vector(100);
    vector.update();
    Stopping_Canvas canvas(vector);
    vector.draw(canvas, clGreen, 0, 0, 49, 49);
    // The vector has 100 points, but no pixel may follow the one that stopped the preview.
    EXPECT_EQ(canvas.pixels, 3);
}

TEST_F(Drawing, UserVectorPaintsThePreviousPoints) {
    TUser_Vector vector(3);
    // Starting from Y = 0, the formula gives 2, 0, 2. The point (1, 2) lands at the top left, and
    // (2, 0) halfway across on the bottom row, at (5, 10).
    vector.assign_formula(dimension_y, "2-Y", {});
    vector.set_state(3, {}, {});
    vector.set_plot_lines(false);
    vector.update();
    TPixel_Canvas canvas(11, 11);
    vector.draw(canvas, clGreen, 0, 0, 10, 10);
    // Elements (1, 2), (2, 0), (3, 2); X bounds 1..3 (the index), Y bounds 0..2. Painted are the
    // points before each step: (1, 2) and (2, 0); the initial point (0, 0) lies left of the rectangle
    // and element 3 is never painted.
    const std::map<std::pair<int, int>, TColor> expected = {{{0, 0}, clGreen}, {{5, 10}, clGreen}};
    EXPECT_EQ(painted(canvas), expected);
}

TEST_F(Drawing, UserVectorLinesRunFromThePreviousPoint) {
    TUser_Vector vector(3);
    // T is 1 at the first element, so X is 1, 2, 3 after an initial 0. At ten pixels per unit,
    // element 3 lies at 30, outside the canvas.
    vector.assign_formula(dimension_x, "T", {});
    vector.assign_formula(dimension_y, "0", {});
    vector.set_state(3, {}, {});
    vector.set_plot_lines(true);
    vector.update();
    TPixel_Canvas canvas(21, 21);
    vector.draw(canvas, clGreen, 0, 0, 20, 20);
    // X bounds 0..2 over the initial point and elements 1 and 2; Y is flat. Segments 0-10, 10-20 and
    // 20-30 on one row: the row is painted from the left edge to the right one.
    const auto points = painted(canvas);
    // The next line dereferences begin(), so an empty drawing has to end the test here.
    ASSERT_FALSE(points.empty());
    // The row is taken from the drawing itself, so the test does not depend on where a flat Y is
    // placed.
    const int row = points.begin()->first.second;
    // Every column is checked, so a gap where two segments meet would be found.
    for (int x = 0; x <= 20; ++x)
        EXPECT_EQ(canvas.get_pixel(x, row), clGreen) << x;
    for (const auto& [where, colour] : points)
        EXPECT_EQ(where.second, row);
}

class Editors : public ::testing::Test {
  protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_F(Editors, FieldsShownForEachKind) {
    using Shown = std::array<bool, 9>;
    // The fields are addressed by position, and the tests below rely on it: 0 is the size, 1 X0, 3
    // Z0, 4 a, 5 b and 6 c. A kind without a parameter hides its field but keeps the position.
    const struct {
        std::unique_ptr<TVector_Dynamic_System> vector;
        Shown shown;
    } cases[] = {
        {std::make_unique<THenon_Vector>(1000), {true, true, true, false, true, true, false, false, false}},
        {std::make_unique<TGBM_Vector>(1000), {true, true, true, false, false, false, false, false, false}},
        {std::make_unique<TLorenz_Vector>(1000), {true, true, true, true, true, true, true, false, false}},
        {std::make_unique<TPopcorn_Vector>(1000),
         {true, true, true, false, true, false, false, false, false}},
    };
    for (const auto& c : cases) {
        const TDynamic_Editor_Fields fields = open_dynamic_editor(*c.vector);
        EXPECT_EQ(fields.shown, c.shown) << c.vector->get_type_word();
    }
    const TDynamic_Editor_Fields henon = open_dynamic_editor(*cases[0].vector);
    EXPECT_EQ(henon.texts[0], "1000");
    EXPECT_EQ(henon.texts[4], "1.4");
    EXPECT_EQ(henon.texts[5], "0.3");
}

TEST_F(Editors, OkStoresShownFieldsInOrderUntilOneFails) {
    THenon_Vector vector(1000);
    TDynamic_Editor_Fields fields = open_dynamic_editor(vector);
    // A fraction is accepted for the size here and stored as 200; the user editor further down
    // refuses one.
    fields.texts[0] = "200.5";
    fields.texts[1] = "0.5";
    fields.texts[3] = "99"; // Z0 is hidden for Hénon and stays as it is
    fields.texts[4] = "1.2";
    apply_dynamic_editor(vector, fields);
    EXPECT_EQ(vector.get_size(), 200);
    // Equality with long double literals holds only if the text is read at full width; 1.2 passed
    // through a double would already differ where long double is wider.
    EXPECT_EQ(vector.get_parameter("X0"), 0.5L);
    EXPECT_EQ(vector.get_parameter("Z0"), 0);
    EXPECT_EQ(vector.get_parameter("a"), 1.2L);

    fields.texts[1] = "0.75";
    fields.texts[4] = "one";
    fields.texts[5] = "0.9";
    // Fields are stored from the lowest position up with no rollback. X0 at 1 is already changed
    // when a at 4 throws, and b at 5 is never reached.
    EXPECT_THROW(apply_dynamic_editor(vector, fields), EConvertError);
    EXPECT_EQ(vector.get_parameter("X0"), 0.75L);
    EXPECT_EQ(vector.get_parameter("b"), 0.3L);
}

// The size 20 and the parameter 9 both return to their defaults, while the name survives.
TEST_F(Editors, ResetKeepsTheName) {
    TChip_Vector vector(20);
    vector.set_name("bass line");
    vector.set_parameter("a", 9);
    reset_dynamic_system(vector);
    EXPECT_EQ(vector.get_name(), "bass line");
    EXPECT_EQ(vector.get_size(), 1000);
    EXPECT_EQ(vector.get_parameter("a"), 1.4L);
}

TEST_F(Editors, PreviewDrawsWithTheFieldsAndRestoresTheVector) {
    THenon_Vector vector(1000);
    vector.update();
    // Taken before the preview as the reference for the bounds. Putting back only the size and
    // parameters would leave the bounds of the 50 previewed points.
    const long double x_max = vector.own_max(dimension_x);
    TDynamic_Editor_Fields fields = open_dynamic_editor(vector);
    fields.texts[0] = "50";
    fields.texts[4] = "1.2";
    TPixel_Canvas canvas(40, 40, clBlack);
    EXPECT_TRUE(preview_dynamic_system(vector, fields, canvas));
    EXPECT_FALSE(painted(canvas).empty());
    EXPECT_FALSE(vector.is_previewing());
    EXPECT_EQ(vector.get_size(), 1000);
    EXPECT_EQ(vector.get_parameter("a"), 1.4L);
    EXPECT_EQ(vector.own_max(dimension_x), x_max);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Editors, PreviewReportsAFailingCombination) {
    // A null message means that only the fixed beginning is compared, since the rest is the
    // wording of the conversion error.
    const struct {
        int field;
        const char* text;
        const char* message;
    } cases[] = {
        // X0 = b = c = 1 takes the logarithm of 0 at the first step.
        {6, "1", "This combination does not seem to work because of Floating point division by zero"},
        {5, "x", nullptr},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        TChip_Vector vector(100);
        vector.update();
        TDynamic_Editor_Fields fields = open_dynamic_editor(vector);
        fields.texts[1] = "1";
        fields.texts[5] = "1";
        // Written last, so that in the second case it replaces the 1 just put into field 5.
        fields.texts[c.field] = c.text;
        TPixel_Canvas canvas(40, 40);
        // A field that is not a number is reported like a failing calculation: the preview returns
        // false with one message and lets no exception out.
        EXPECT_FALSE(preview_dynamic_system(vector, fields, canvas)) << c.text;
        ASSERT_EQ(ui.messages.size(), 1u);
        if (c.message)
            EXPECT_EQ(ui.messages[0], c.message);
        else
            EXPECT_EQ(ui.messages[0].rfind("This combination does not seem to work because of ", 0), 0u)
                << ui.messages[0];
        // X0 had a valid entry of 1 and is still back at 0. After a failure the preview restores
        // everything, whereas OK keeps what it stored before the error.
        EXPECT_EQ(vector.get_parameter("X0"), 0);
        EXPECT_EQ(vector.get_parameter("b"), 0.3L);
        EXPECT_FALSE(vector.is_previewing());
    }
}

TEST_F(Editors, UserEditorOpensWithTheVectorsValues) {
    TUser_Vector vector(1000);
    vector.assign_formula(dimension_y, "Y + a", {0.126L, 0, 0, 0, 0});
    // The size given here replaces the 1000 of the constructor, as the field for 250 shows.
    vector.set_state(250, {1, 2.5L, 0}, {0.126L, 0, 0, 0, -3});
    vector.set_plot_lines(false);
    const TUser_Editor_Fields fields = open_user_editor(vector);
    EXPECT_EQ(fields.size, "250");
    EXPECT_FALSE(fields.plot_lines);
    EXPECT_EQ(fields.formulas, (std::array<std::string, 3>{"", "Y + a", ""}));
    // Initial values and constants are shown with two decimals, rounded: 0.126 becomes 0.13 and -3
    // becomes -3.00.
    EXPECT_EQ(fields.initial, (std::array<std::string, 3>{"1.00", "2.50", "0.00"}));
    EXPECT_EQ(fields.constants[0], "0.13");
    EXPECT_EQ(fields.constants[4], "-3.00");
}

TEST_F(Editors, UserEditorOkNeedsNumbersAndAYFormula) {
    TUser_Editor_Fields fields;
    fields.size = "10";
    fields.formulas = {"", "Y+1", ""};
    fields.initial = {"0", "0", "0"};
    fields.constants = {"0", "0", "0", "0", "0"};
    // An empty optional means that the entries are acceptable; otherwise it holds the text to
    // show.
    EXPECT_EQ(check_user_editor(fields), std::nullopt);

    TUser_Editor_Fields blank_y = fields;
    // Blanks alone count as no formula.
    blank_y.formulas[1] = "   ";
    EXPECT_EQ(check_user_editor(blank_y), "You must at least provide for a formula for Y");

    TUser_Editor_Fields bad_number = fields;
    bad_number.constants[2] = "1,5";
    std::string conversion_text;
    // The expected wording is fetched from parse_real itself, so the test checks that it is passed
    // on together with the class name, and not how it is phrased.
    try {
        parse_real("1,5");
    } catch (const EConvertError& error) {
        conversion_text = error.what();
    }
    EXPECT_EQ(check_user_editor(bad_number), conversion_text + " (EConvertError)");

    TUser_Editor_Fields bad_size = fields;
    bad_size.size = "10.5";
    // The optional is dereferenced on the next line, so it must hold a message.
    ASSERT_TRUE(check_user_editor(bad_size));
    EXPECT_NE(check_user_editor(bad_size)->find("(EConvertError)"), std::string::npos);
}

TEST_F(Editors, UserEditorOkAssignsFormulasWithTheNewConstants) {
    TUser_Vector vector(1000);
    TUser_Editor_Fields fields = open_user_editor(vector);
    fields.size = "20";
    fields.plot_lines = false;
    // The spaces around the Y formula are deliberate: it must still be parsed, and the text is
    // kept as typed.
    fields.formulas = {"T * 2", " Y + a ", ""};
    fields.initial = {"0", "1", "0"};
    fields.constants = {"0.5", "0", "0", "0", "0"};
    apply_user_editor(vector, fields);
    EXPECT_EQ(vector.get_size(), 20);
    EXPECT_FALSE(vector.get_plot_lines());
    EXPECT_EQ(vector.formula(dimension_y), " Y + a ");
    EXPECT_TRUE(vector.has_dimension(dimension_x));
    EXPECT_FALSE(vector.has_dimension(dimension_z));
    vector.set_dimension(dimension_y);
    // Y starts at 1 and grows by the new a of 0.5, so element 1 is 1.5 and element 2 is 2. With a
    // at 0 it would stay at 1.
    EXPECT_EQ(vector.get_value(2), 2);
    vector.set_dimension(dimension_x);
    // X is T * 2, and T is 3 at the third element.
    EXPECT_EQ(vector.get_value(3), 6);

    // Emptying a formula takes its dimension away again, so a vector can lose X as well as gain
    // it.
    fields.formulas[0] = "";
    apply_user_editor(vector, fields);
    EXPECT_FALSE(vector.has_dimension(dimension_x));

    fields.formulas[1] = "Y+";
    // An unfinished formula reaches the caller as a parser error.
    EXPECT_THROW(apply_user_editor(vector, fields), EMathParserError);
}

} // namespace
