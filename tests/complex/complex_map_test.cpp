/*
 * Exercises the fractal maps derived from TVector_Complex_Map through their public calls: a block
 * of twelve long double parameters goes in, and grid values, scanned ranges, section text, pixels
 * and reported messages come out. The parameter block is the shared state; applying it rebuilds
 * the grid and scans the z range, while setting a single entry does neither. Expected values are
 * mostly recomputed point by point from the area, so grid indexing and column-wise evaluation are
 * compared with plain evaluation. Messages are captured by a recording interface that has to be in
 * scope before the map reports anything. Drawing tests run once on one thread and once on all
 * cores, with the same expectations for both.
 */
#include "Colors.h"
#include "Complex_Map_Kinds.h"
#include "Number_Text.h"
#include "Text_File.h"
#include "User_Interface.h"
#include "Vector_Container.h"
#include "Vector_Info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Map = TVector_Complex_Map;

// The value of grid point (i, j) computed from the area, not through get_xy.
long double point_value(const Map& map, int i, int j) {
    // The caller compares results exactly, so the coordinate is formed as minimum plus index times
    // the map's own step. For the default Mandelbrot area, (34, 24) gives x = -2.5 + 34 * 0.08 =
    // 0.22 and y = -1.5 + 24 * 0.06 = -0.06.
    const long double x = map.get_parameter(parameter_x_min) + i * map.get_x_step();
    const long double y = map.get_parameter(parameter_y_min) + j * map.get_y_step();
    // Evaluates the level set whatever method the map has selected, so the helper suits maps left
    // at method 0.
    return map.level_set(x, y);
}

// One row of the defaults table. The type word doubles as the expected initial name, and the
// bounds are long double because they are compared without tolerance.
struct TDefaults_Case {
    std::unique_ptr<Map> (*make)();
    const char* type_word;
    long double x_min, x_max, y_min, y_max, a, b;
    int visible, initialization;
};

// Gives the kinds one common signature, so that a plain function pointer in the table can build
// any of them; the returned pointer converts from the concrete kind to the base.
template <class Kind> std::unique_ptr<Map> make() {
    return std::make_unique<Kind>(7);
}

TEST(Complex_Map, EveryKindStartsWithItsDefaults) {
    // The L suffix matters on values such as 0.6 and 1.1: without it they would be rounded to
    // double first and could differ from a long double default in the last bits.
    const TDefaults_Case cases[] = {
        {make<TMandelbrot_Vector>, "Mandelbrot", -2.5L, 1.5L, -1.5L, 1.5L, 0, 0, 0, 0},
        {make<TJulia_Vector>, "Julia", -2.5L, 2.5L, -2.5L, 2.5L, 0, 1, 2, 1},
        {make<TBarnsley1_Vector>, "Barnsley 1", -2, 2, -1.5L, 1.5L, 0.6L, 1.1L, 2, 1},
        {make<TBarnsley2_Vector>, "Barnsley 2", -2, 2, -1.5L, 1.5L, 0.6L, 1.1L, 2, 1},
        {make<TCardioid_Vector>, "Cardioid", -3, 3, -6, 6, 0.85L, 0.6L, 2, 0},
        {make<TFibonacci_Vector>, "Fibonacci", -2, 2, -1.5L, 1.5L, 0.85L, 0.6L, 2, 0},
        {make<TLambda_Vector>, "Lambda", -2, 2, -1.5L, 1.5L, 0.85L, 0.6L, 2, 1},
        {make<TNewton_Vector>, "Newton", -5, 5, -4.5L, 4.5L, 0.6L, 1.1L, 2, 0},
        {make<TSpider_Vector>, "Spider", -2.5L, 1.5L, -1.5L, 1.5L, 0.6L, 1.1L, 2, 0},
        {make<TSterling_Vector>, "Sterling", -2.5L, 1.5L, -1.5L, 1.5L, 2.7182818L, 6.2831853L, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type_word);
        const auto map = c.make();
        EXPECT_EQ(map->get_type_word(), c.type_word);
        EXPECT_EQ(map->get_name(), c.type_word);
        // Block order is x min, x max, x size, y min, y max, y size, iterations, method,
        // initialization, a, b, c. The cast is required because an int variable may not narrow to
        // long double inside braces.
        const TParameter_Block expected = {
            c.x_min, c.x_max, 50, c.y_min, c.y_max, 50, 255, 0, static_cast<long double>(c.initialization),
            c.a,     c.b,     0};
        EXPECT_EQ(map->get_parameters(), expected);
        EXPECT_EQ(map->get_size(), 2500);
        EXPECT_EQ(map->get_estimator(), 0);
        EXPECT_EQ(map->get_initialization(), c.initialization);
        EXPECT_EQ(map->get_visible_parameters(), c.visible);
        EXPECT_FALSE(map->has_dimension(dimension_x));
        EXPECT_FALSE(map->has_dimension(dimension_y));
        EXPECT_TRUE(map->has_dimension(dimension_z));
        EXPECT_EQ(map->get_dimension(), dimension_z);
        // The step divides the width by the number of columns, not by columns minus one, so the x
        // maximum lies one step beyond column 49. Mandelbrot: (1.5 + 2.5) / 50 = 0.08.
        EXPECT_EQ(map->get_x_step(), (c.x_max - c.x_min) / 50);
        EXPECT_TRUE(map->can_zoom());
    }
}

// Element k maps to column k mod 50 and row k div 50, counting k from 1. Thus 1234 = 24 * 50 + 34
// is point (34, 24), 50 wraps to (0, 1), and the last element 2500 lands on (0, 50), in the
// closing row. Point (0, 0) is not reached by any element number.
TEST(Complex_Map, ElementsRunAlongRowsFromPointOneZero) {
    TMandelbrot_Vector map(1);
    struct {
        int k, i, j;
    } const cases[] = {{1, 1, 0}, {49, 49, 0}, {50, 0, 1}, {51, 1, 1}, {1234, 34, 24}, {2500, 0, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(map.get_value(c.k), point_value(map, c.i, c.j)) << c.k;
    // Element 2500 is the corner (x min, y max).
    EXPECT_EQ(map.get_value(2500), map.level_set(-2.5L, 1.5L));
}

// Unequal sides show that the row length is the x size. Element 61 = 1 * 60 + 1 is point (1, 1),
// and 2400 = 40 * 60 is (0, 40), the corner at x minimum and y maximum; dividing by 40 would give
// other points.
TEST(Complex_Map, RectangularGridReachesItsLastRow) {
    TJulia_Vector map(1);
    TParameter_Block block = map.get_parameters();
    block[parameter_x_size] = 60;
    block[parameter_y_size] = 40;
    // Applying the whole block is what rebuilds the grid; the size and step would stay as they
    // were if the entries were only set one at a time.
    map.apply_parameters(block);
    EXPECT_EQ(map.get_size(), 2400);
    EXPECT_EQ(map.columns(), 60);
    EXPECT_EQ(map.rows(), 40);
    EXPECT_EQ(map.get_value(2400), map.level_set(-2.5L, 2.5L));
    EXPECT_EQ(map.get_value(61), point_value(map, 1, 1));
}

// The two accessors have different ranges: element numbers run from 1 to the size, while grid
// coordinates run from 0 up to and including the column and row counts. A bad index yields 0 and
// one message rather than an exception.
TEST(Complex_Map, IndexesOutsideTheGridAreReported) {
    TRecording_User_Interface ui;
    // The scope is declared after the recorder and so is destroyed before it; keep this order in
    // each test, or the scope would outlive the interface it refers to.
    TScoped_User_Interface scope(ui);
    TMandelbrot_Vector map(1);
    EXPECT_EQ(map.get_value(0), 0);
    EXPECT_EQ(map.get_value(2501), 0);
    EXPECT_EQ(map.get_xy(-1, 0), 0);
    EXPECT_EQ(map.get_xy(51, 3), 0);
    EXPECT_EQ(map.get_xy(3, 51), 0);
    const std::vector<std::string> expected = {
        "TMandelbrot_Vector.get_value: index out of bounds",
        "TMandelbrot_Vector.get_value: index out of bounds", "TMandelbrot_Vector.get_xy: index out of bounds",
        "TMandelbrot_Vector.get_xy: index out of bounds", "TMandelbrot_Vector.get_xy: index out of bounds"};
    EXPECT_EQ(ui.messages, expected);
    // Emptied so that the final check speaks for the two corner reads alone.
    ui.messages.clear();
    // Both ends of the closed area are valid points.
    EXPECT_EQ(map.get_xy(50, 50), map.level_set(1.5L, 1.5L));
    EXPECT_EQ(map.get_xy(0, 0), map.level_set(-2.5L, -1.5L));
    EXPECT_TRUE(ui.messages.empty());
}

// The requested element count becomes a square grid with the rounded root as its side: the root of
// 1000 is about 31.6, so 32 by 32 = 1024 elements.
TEST(Complex_Map, ResizeGoesToTheNearestSquare) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TNewton_Vector map(1);
    map.resize(1000);
    EXPECT_EQ(map.columns(), 32);
    EXPECT_EQ(map.rows(), 32);
    EXPECT_EQ(map.get_size(), 1024);
    EXPECT_EQ(map.get_x_step(), 10.0L / 32);
    EXPECT_TRUE(ui.messages.empty());
    // A refused size does not keep the current 32 by 32 grid; the map goes back to 50 by 50.
    map.resize(0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Size must be bigger than one"});
    EXPECT_EQ(map.get_size(), 2500);
    map.resize(1);
    EXPECT_EQ(map.get_size(), 1);
}

// Typed sizes may be fractional. A tie goes to the even neighbour, so 50.5 gives 50 but 51.5 gives
// 52, and the step is then 4 / 52, taken from the rounded count and not from the typed value.
TEST(Complex_Map, GridSizesRoundHalvesToEven) {
    struct {
        long double typed;
        int columns;
    } const cases[] = {{50.5L, 50}, {51.5L, 52}, {49.49L, 49}, {7, 7}};
    for (const auto& c : cases) {
        TSpider_Vector map(1);
        TParameter_Block block = map.get_parameters();
        block[parameter_x_size] = c.typed;
        map.apply_parameters(block);
        EXPECT_EQ(map.columns(), c.columns) << c.typed;
        EXPECT_EQ(map.get_size(), c.columns * 50);
        EXPECT_EQ(map.get_x_step(), 4.0L / c.columns);
    }
}

TEST(Complex_Map, MethodAndInitializationFollowTheirEntries) {
    struct {
        long double entry;
        int choice;
    } const cases[] = {{0, 0}, {1, 1}, {2, 2}, {5, 0}, {-1, 0}, {1.4L, 1}, {2.5L, 2}, {1.5L, 2}, {0.5L, 0}};
    for (const auto& c : cases) {
        // Lambda starts with initialization 1, so a 0 here shows a real fallback and not a value
        // that was simply left alone.
        TLambda_Vector map(1);
        map.set_parameter("Method", c.entry);
        map.set_parameter("Initialization", c.entry);
        EXPECT_EQ(map.get_estimator(), c.choice) << c.entry;
        EXPECT_EQ(map.get_initialization(), c.choice) << c.entry;
        // The block keeps the entry as typed; rounding and fallback affect just the derived
        // choice.
        EXPECT_EQ(map.get_parameter(parameter_method), c.entry);
    }
}

// Setting by name writes a single entry and leaves derived state stale on purpose: after x size
// becomes 10, the element count and step still describe 50 columns until a full block is applied.
TEST(Complex_Map, SetParameterChangesOnlyItsEntry) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TMandelbrot_Vector map(1);
    const TParameter_Block before = map.get_parameters();
    EXPECT_TRUE(map.set_parameter("x (size)", 10));
    EXPECT_EQ(map.get_parameter(parameter_x_size), 10);
    EXPECT_EQ(map.get_size(), 2500); // no grid rebuild
    EXPECT_EQ(map.get_x_step(), 4.0L / 50);
    map.set_parameter("X (min)", 1); // case matters
    map.set_parameter("iterations", 1);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Vector_Complex_Map: Parameter not found: X (min)",
                                                     "Vector_Complex_Map: Parameter not found: iterations"}));
    // Comparing the whole block also proves that the two rejected names wrote nothing.
    TParameter_Block expected = before;
    expected[parameter_x_size] = 10;
    EXPECT_EQ(map.get_parameters(), expected);
}

TEST(Complex_Map, ComputeRangeMayNotBeCalledAndSetValueIsIgnored) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TMandelbrot_Vector map(1);
    // Scans the range first, so that there is a real minimum to compare after the calls that must
    // not disturb it.
    map.update();
    const long double low = map.own_min(dimension_z);
    map.compute_range(dimension_z);
    map.set_value(3, 99);
    // A single message is expected: the range call reports itself, whereas setting a value is
    // dropped silently, because the values are computed from the formula.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"May not be called"});
    EXPECT_EQ(map.own_min(dimension_z), low);
}

TEST(Complex_Map, RangeScanSkipsTheLastColumnAndRow) {
    // On this area (rows running downwards) only the last row and column reach into the set.
    TMandelbrot_Vector map(1);
    // With two steps per side the scanned points have x of -2.5 and -1.25 and y of 1 and 0.5. The
    // closing column is x = 0 and the closing row y = 0; they include the origin, which never
    // escapes and so reaches the iteration limit.
    TParameter_Block block = map.get_parameters();
    block[parameter_x_min] = -2.5L;
    block[parameter_x_max] = 0;
    block[parameter_y_min] = 1;
    block[parameter_y_max] = 0;
    block[parameter_x_size] = 2;
    block[parameter_y_size] = 2;
    map.apply_parameters(block);
    long double low = map.get_xy(0, 0), high = low, full_high = low;
    // Runs to 2 inclusive, since grid coordinates accept the closing column and row. One pass
    // collects both the half-open range the scan should give and the maximum of the full grid.
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j) {
            const long double v = map.get_xy(i, j);
            if (i < 2 && j < 2) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
            full_high = std::max(full_high, v);
        }
    // If the edge held no larger value, the comparison below would pass for a scan that included
    // the edge as well.
    ASSERT_GT(full_high, high) << "the fixture must have its maximum on the edge";
    EXPECT_EQ(map.own_min(dimension_z), low);
    EXPECT_EQ(map.own_max(dimension_z), high);
    EXPECT_EQ(map.own_min(dimension_x), -2.5L);
    EXPECT_EQ(map.own_max(dimension_x), 0);
    // The x and y ranges are the area bounds as given, without sorting, so a downward area reports
    // a minimum of 1 above its maximum of 0.
    EXPECT_EQ(map.own_min(dimension_y), 1);
    EXPECT_EQ(map.own_max(dimension_y), 0);
}

TEST(Complex_Map, ZoomNarrowsTheAreaAndRescans) {
    TJulia_Vector map(1);
    TParameter_Block block = map.get_parameters();
    block[parameter_x_min] = -2;
    block[parameter_x_max] = 2;
    block[parameter_y_min] = -2;
    block[parameter_y_max] = 2;
    block[parameter_x_size] = 40;
    block[parameter_y_size] = 20;
    map.apply_parameters(block);
    // Arguments are fractions of the current width and height, ordered x min, y min, x max, y max.
    // Here -2 + 0.25 * 4 = -1 and -2 + 0.75 * 4 = 1. These values are exact in binary, which
    // allows comparison without tolerance.
    const TMap_Area area = map.zoom_area(0.25L, 0.25L, 0.75L, 0.75L);
    EXPECT_EQ(area.x_min, -1);
    EXPECT_EQ(area.y_min, -1);
    EXPECT_EQ(area.x_max, 1);
    EXPECT_EQ(area.y_max, 1);
    EXPECT_EQ(map.get_parameter(parameter_x_min), -1);
    EXPECT_EQ(map.get_parameter(parameter_y_max), 1);
    EXPECT_EQ(map.get_x_step(), 2.0L / 40);
    EXPECT_EQ(map.get_y_step(), 2.0L / 20);
    // Zooming keeps the 40 by 20 grid and shrinks the steps instead.
    EXPECT_EQ(map.get_size(), 800);
    EXPECT_EQ(map.own_min(dimension_x), -1);
    EXPECT_EQ(map.own_max(dimension_y), 1);

    // The fractions are of the current area, and the bounds follow the new grid.
    const std::array<long double, 4> corners = map.zoom(0, 0.5L, 0.5L, 1);
    EXPECT_EQ(corners, (std::array<long double, 4>{-1, 0, 0, 1}));
    EXPECT_EQ(map.get_parameter(parameter_x_min), -1);
    EXPECT_EQ(map.get_parameter(parameter_x_max), 0);
    EXPECT_EQ(map.get_parameter(parameter_y_min), 0);
    EXPECT_EQ(map.get_parameter(parameter_y_max), 1);
    // Uses the same half-open loops as the scan, leaving out column 40 and row 20; including them
    // could give a larger maximum than the map reports.
    long double high = map.get_xy(0, 0);
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 20; ++j)
            high = std::max(high, map.get_xy(i, j));
    EXPECT_EQ(map.own_max(dimension_z), high);
}

// Beyond the block, a copy must have matching derived state: the selected method and
// initialization, the step, the 20 * 50 = 1000 elements and the z range, all read here without
// updating the copy first.
TEST(Complex_Map, CopyCarriesTheParameters) {
    TCardioid_Vector map(1);
    TParameter_Block block = map.get_parameters();
    block[parameter_a] = 0.3L;
    block[parameter_method] = 1;
    block[parameter_initialization] = 1;
    block[parameter_x_size] = 20;
    map.apply_parameters(block);
    map.set_name("melody");
    const std::unique_ptr<TVector> copy = map.create_copy();
    // The cast shows that the copy has the same concrete kind. The raw pointer only borrows; the
    // smart pointer above stays the owner.
    auto* copied = dynamic_cast<TCardioid_Vector*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->get_name(), "melody");
    EXPECT_EQ(copied->get_parameters(), map.get_parameters());
    EXPECT_EQ(copied->get_estimator(), 1);
    EXPECT_EQ(copied->get_initialization(), 1);
    EXPECT_EQ(copied->get_x_step(), map.get_x_step());
    EXPECT_EQ(copied->get_size(), 1000);
    EXPECT_EQ(copied->own_max(dimension_z), map.own_max(dimension_z));
    for (int k : {1, 77, 999})
        EXPECT_EQ(copied->get_value(k), map.get_value(k));
}

// --- project file ---

std::vector<std::string> lines_of(const std::string& text) {
    // A final line break does not produce another empty line, so an empty last entry stands for a
    // real blank line in the text.
    std::vector<std::string> lines;
    TText_Reader reader = TText_Reader::from_text(text);
    while (!reader.eof())
        lines.push_back(reader.read_line());
    return lines;
}

TEST(Complex_Map, SectionHoldsTheTwelveParameters) {
    TMandelbrot_Vector map(1);
    TText_Writer writer;
    map.write_section(writer);
    const std::vector<std::string> lines = lines_of(writer.text());
    // The header carries the element count, and the twelve keys follow in block order. Numbers
    // have fifteen significant digits and a four-digit exponent, with a blank in the sign position
    // when not negative, hence the two spaces after the equals sign.
    const std::vector<std::string> expected = {
        "Mandelbrot: Mandelbrot = 2500",
        "Color = " + format_d(map.get_colour()),
        "...",
        "x (min) = -2.50000000000000E+0000",
        "x (max) =  1.50000000000000E+0000",
        "x (size) =  5.00000000000000E+0001",
        "y (min) = -1.50000000000000E+0000",
        "y (max) =  1.50000000000000E+0000",
        "y (size) =  5.00000000000000E+0001",
        "Iterations =  2.55000000000000E+0002",
        "Method =  0.00000000000000E+0000",
        "Initialization =  0.00000000000000E+0000",
        "a =  0.00000000000000E+0000",
        "b =  0.00000000000000E+0000",
        "c =  0.00000000000000E+0000",
        "[End]",
        "",
    };
    EXPECT_EQ(lines, expected);
}

TEST(Complex_Map, SectionRoundTrip) {
    TNewton_Vector map(1);
    TParameter_Block block = map.get_parameters();
    block[parameter_x_min] = -0.1234567890123L;
    block[parameter_y_size] = 30;
    block[parameter_iterations] = 77;
    block[parameter_method] = 2;
    block[parameter_initialization] = 1;
    block[parameter_b] = -3.5e-7L;
    map.apply_parameters(block);
    TText_Writer writer;
    map.write_section(writer);

    // A second header is appended to show that reading stops at the end mark and does not consume
    // the next section.
    TText_Reader reader = TText_Reader::from_text(writer.text() + "Julia: next = 2500\r\n");
    reader.read_line(); // the header belongs to the project reader
    TNewton_Vector loaded(5);
    loaded.read_section(reader);
    EXPECT_EQ(reader.read_line(), ""); // the blank line after "[End]" is the project reader's
    EXPECT_EQ(reader.read_line(), "Julia: next = 2500");
    // The tolerance is relative because the text holds fifteen digits: an entry of 77 may differ
    // by 7.7e-13, while an entry of 0 gets no tolerance and must come back exactly.
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(loaded.get_parameter(k), map.get_parameter(k), std::fabs(map.get_parameter(k)) * 1e-14L)
            << k;
    EXPECT_EQ(loaded.get_estimator(), 2);
    EXPECT_EQ(loaded.get_initialization(), 1);
    // The loaded map started at 50 by 50, so this size shows that reading also rebuilds the grid.
    EXPECT_EQ(loaded.get_size(), 50 * 30);
    EXPECT_EQ(loaded.get_y_step(), map.get_y_step());
}

// Expects the text after the section header, which the map does not read itself. Starting from a
// new map makes keys that are absent show their defaults, and conversion errors pass through to
// the caller.
std::unique_ptr<TMandelbrot_Vector> read_mandelbrot(const std::string& section) {
    auto map = std::make_unique<TMandelbrot_Vector>(1);
    TText_Reader reader = TText_Reader::from_text(section);
    map->read_section(reader);
    return map;
}

TEST(Complex_Map, SectionReadingRules) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    // Missing keys keep the defaults; the grid alone sets the size; unknown keys are reported.
    auto map = read_mandelbrot("Color = 255\r\n...\r\nx (size) = 10\r\nMethod = 5\r\nZoom = 3\r\n"
                               "y (size) = 20\r\n[End]\r\n\r\n");
    EXPECT_EQ(map->get_parameter(parameter_x_min), -2.5L);
    EXPECT_EQ(map->get_colour(), 255u);
    // The y size comes after the unknown key, so 10 * 20 = 200 also shows that reading continues
    // past a reported key.
    EXPECT_EQ(map->get_size(), 200);
    EXPECT_EQ(map->get_x_step(), 4.0L / 10);
    EXPECT_EQ(map->get_estimator(), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Vector_Complex_Map: Parameter not found: Zoom"});

    // The last line of a file is not used when no "[End]" follows it.
    map = read_mandelbrot("...\r\nx (size) = 10\r\ny (size) = 20");
    EXPECT_EQ(map->get_parameter(parameter_x_size), 10);
    EXPECT_EQ(map->get_parameter(parameter_y_size), 50);
    EXPECT_EQ(map->get_size(), 500);

    map = read_mandelbrot("...\r\nMethod = 2\r\n[End]\r\n");
    EXPECT_EQ(map->get_estimator(), 2);

    // Text that is not a number raises an exception, unlike an unknown key, which is merely
    // reported.
    EXPECT_THROW(read_mandelbrot("...\r\nIterations = many\r\n[End]\r\n"), EConvertError);
}

// --- drawing ---

struct TStopping_Interface : TRecording_User_Interface {
    // Not owned. While it is null the interface just records, so a map can be updated before the
    // stop is armed.
    TVector* stop_after_first = nullptr;
    void process_events() override {
        // The base runs first so that the call that triggers the stop is counted too.
        TRecording_User_Interface::process_events();
        if (stop_after_first) stop_after_first->stop_preview();
    }
};

// The parameter is the number of evaluation threads: 1 for a single thread, 0 for all cores.
class Complex_Map_Drawing : public ::testing::TestWithParam<unsigned> {};

TEST_P(Complex_Map_Drawing, PixelsFromTheOriginInPaletteColours) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TMandelbrot_Vector map(1);
    map.set_evaluation_threads(GetParam());
    map.update();
    const TParameter_Block before = map.get_parameters();
    const long double x_step = map.get_x_step();
    TPixel_Canvas canvas(60, 50, 0x123456);
    // The rectangle sets just the extent: 50 - 10 columns and 35 - 5 rows, painted from canvas
    // pixel (0, 0) and not from (10, 5). The colour argument has no effect on the pixels, which
    // come from the palette.
    map.draw(canvas, clRed, 10, 5, 50, 35); // 40 x 30 points

    const long double low = map.get_min(), high = map.get_max();
    const int colours = color_palette().color_count();
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 50; ++j) {
            // The canvas is larger than the drawing so that a stray pixel, for instance from
            // honouring the offset, would show up against the background.
            if (i >= 40 || j >= 30) {
                ASSERT_EQ(canvas.get_pixel(i, j), 0x123456u) << i << "," << j;
                continue;
            }
            // Steps come from the drawing's 40 by 30 points, not from the map's 50 by 50 grid.
            // Both are 0.1 here, so pixel (10, 5) is the point (-1.5, -1.0).
            const long double v = map.level_set(-2.5L + i * (4.0L / 40), -1.5L + j * (3.0L / 30));
            ASSERT_EQ(canvas.get_pixel(i, j),
                      color_palette().palette_color(TVector::map_to_pixels(0, colours, v, low, high)))
                << i << "," << j;
        }
    // The grid is its own again and draw leaves the preview flag set.
    EXPECT_EQ(map.get_parameters(), before);
    EXPECT_EQ(map.get_x_step(), x_step);
    EXPECT_EQ(map.get_size(), 2500);
    EXPECT_TRUE(map.is_previewing());
    // Events are processed once for each drawn column, whichever thread count is used.
    EXPECT_EQ(ui.process_events_calls, 40);
}

// The threshold lies between 32 and 33 columns: a drawing of 32 columns processes no events, one
// of 33 does so after each column.
TEST_P(Complex_Map_Drawing, NarrowDrawingsDoNotBreathe) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TJulia_Vector map(1);
    map.set_evaluation_threads(GetParam());
    map.update();
    TPixel_Canvas canvas(40, 40);
    map.draw(canvas, clRed, 0, 0, 32, 39);
    EXPECT_EQ(ui.process_events_calls, 0);
    map.draw(canvas, clRed, 0, 0, 33, 39);
    EXPECT_EQ(ui.process_events_calls, 33);
}

TEST_P(Complex_Map_Drawing, ClearingThePreviewStopsAfterTheColumn) {
    TStopping_Interface ui;
    TScoped_User_Interface scope(ui);
    TMandelbrot_Vector map(1);
    map.set_evaluation_threads(GetParam());
    map.update();
    // Armed after the update, so the stop can come only from the drawing.
    ui.stop_after_first = &map;
    TPixel_Canvas canvas(100, 40, 0x010203);
    map.draw(canvas, clRed, 0, 0, 100, 40);
    EXPECT_EQ(ui.process_events_calls, 1);
    for (int j = 0; j < 40; ++j)
        EXPECT_NE(canvas.get_pixel(0, j), 0x010203u);
    // Whatever other threads may have evaluated ahead, no later column may reach the canvas once
    // the preview flag is cleared.
    for (int i = 1; i < 100; ++i)
        for (int j = 0; j < 40; ++j)
            ASSERT_EQ(canvas.get_pixel(i, j), 0x010203u) << i << "," << j;
    EXPECT_EQ(map.get_size(), 2500);
}

TEST_P(Complex_Map_Drawing, FailingPointsArePaintedBlack) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    // Sterling's level set divides by zero at 0; on this grid (0, 0) is pixel (16, 12).
    TSterling_Vector map(1);
    map.set_evaluation_threads(GetParam());
    TParameter_Block block = map.get_parameters();
    // Chosen so that the drawing hits the origin exactly: both steps are 0.125, and 16 * 0.125 = 2
    // and 12 * 0.125 = 1.5 cancel the minima. With 7 columns, x = 0 would need column 3.5, so the
    // scan passes.
    block[parameter_x_min] = -2;
    block[parameter_x_max] = 2;
    block[parameter_y_min] = -1.5L;
    block[parameter_y_max] = 1.5L;
    block[parameter_x_size] = 7; // the range scan misses 0 on this grid
    block[parameter_y_size] = 7;
    map.apply_parameters(block);
    ASSERT_TRUE(ui.messages.empty());
    TPixel_Canvas canvas(32, 24, 0x010203);
    map.draw(canvas, clRed, 0, 0, 32, 24);
    EXPECT_EQ(canvas.get_pixel(16, 12), clBlack);
    // The message begins with the coordinates of the failing point, and a single message means
    // that its neighbours were not affected.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"0 0 Floating point division by zero"});
    int black = 0;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 24; ++j)
            black += canvas.get_pixel(i, j) == clBlack;
    EXPECT_EQ(black, 1);
}

// Kinds whose columns are evaluated at once fall back to one point at a time when a column faults:
// each failing point is black and fails the range scan with its own error, and the others keep
// their colours.
struct TFaulting_Grid_Case {
    const char* what;
    std::function<std::unique_ptr<Map>()> make;
    int method;
    long double x_min, x_max, y_min, y_max, iterations;
    // Used both as the grid size and as the drawing size, so the scan and the drawing visit the
    // same points and one set of expectations serves both.
    int columns, rows;
    int failing; // points of the drawing's grid that fail
};

// Evaluates one point in the way the selected method would, with the level set for other numbers.
// Errors are left to the caller, which needs to know which point failed.
long double method_value(const Map& map, int method, long double x, long double y) {
    if (method == method_continuous_potential) return map.continuous_potential(x, y);
    if (method == method_distance_estimator) return map.distance_estimator(x, y);
    return map.level_set(x, y);
}

TEST_P(Complex_Map_Drawing, FaultingColumnsFailPointByPoint) {
    // In the potential rows the steps are 0.5, so x + y = -4 + 0.5 * (i + j) is zero where i + j =
    // 8. With indexes 0 to 7 that holds for i from 1 to 7, seven points. In the limit rows all 8 *
    // 6 = 48 points fail.
    const TFaulting_Grid_Case cases[] = {
        // Outside the bailout from the start; the logarithm of |x + y| = 0 on the anti-diagonal.
        {"Fibonacci potential", [] { return std::make_unique<TFibonacci_Vector>(1); }, 1, 4.5L, 8.5L, -8.5L,
         -4.5L, 255, 8, 8, 7},
        {"Lambda potential", [] { return std::make_unique<TLambda_Vector>(1); }, 1, 4.5L, 8.5L, -8.5L, -4.5L,
         255, 8, 8, 7},
        // The limit fails every point before it iterates.
        {"Mandelbrot limit", [] { return std::make_unique<TMandelbrot_Vector>(1); }, 0, -2, 2, -2, 2, 256, 8,
         6, 48},
        {"Julia limit", [] { return std::make_unique<TJulia_Vector>(1); }, 2, -2, 2, -2, 2, 300, 8, 6, 48},
    };
    for (const TFaulting_Grid_Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRecording_User_Interface ui;
        TScoped_User_Interface scope(ui);
        std::unique_ptr<Map> map = c.make();
        map->set_evaluation_threads(GetParam());
        TParameter_Block block = map->get_parameters();
        block[parameter_x_min] = c.x_min;
        block[parameter_x_max] = c.x_max;
        block[parameter_y_min] = c.y_min;
        block[parameter_y_max] = c.y_max;
        block[parameter_iterations] = c.iterations;
        block[parameter_method] = c.method;
        block[parameter_x_size] = c.columns;
        block[parameter_y_size] = c.rows;

        std::string scan_error;
        try {
            // The scan is expected to throw, yet the new area, method and steps must remain in
            // force, because the loops below and the drawing read them from the map.
            map->apply_parameters(block);
        } catch (const Exception& error) {
            scan_error = error.class_name();
        }
        // The scan's first failure in the grid's order, point by point.
        std::string first_error;
        // Columns are the outer loop because the order decides which error comes first. In the
        // potential rows the first failure is at column 1, row 7.
        for (int i = 0; i < c.columns && first_error.empty(); ++i)
            for (int j = 0; j < c.rows && first_error.empty(); ++j)
                try {
                    method_value(*map, c.method, map->get_parameter(parameter_x_min) + i * map->get_x_step(),
                                 map->get_parameter(parameter_y_min) + j * map->get_y_step());
                } catch (const Exception& error) {
                    first_error = error.class_name();
                }
        // Without this check two empty names would compare equal and a case that never failed
        // would pass.
        EXPECT_FALSE(first_error.empty());
        EXPECT_EQ(scan_error, first_error);

        TPixel_Canvas canvas(c.columns, c.rows, 0x010203);
        map->draw(canvas, clRed, 0, 0, c.columns, c.rows);
        const long double low = map->get_min(), high = map->get_max();
        const int colours = color_palette().color_count();
        int black = 0;
        for (int i = 0; i < c.columns; ++i)
            for (int j = 0; j < c.rows; ++j) {
                // Black stands unless the evaluation below completes; a throw skips the assignment
                // and leaves it.
                TColor expected = clBlack;
                try {
                    const long double v = method_value(
                        *map, c.method, map->get_parameter(parameter_x_min) + i * map->get_x_step(),
                        map->get_parameter(parameter_y_min) + j * map->get_y_step());
                    expected =
                        color_palette().palette_color(TVector::map_to_pixels(0, colours, v, low, high));
                } catch (const Exception&) {
                    ++black;
                }
                ASSERT_EQ(canvas.get_pixel(i, j), expected) << i << "," << j;
            }
        EXPECT_EQ(black, c.failing);
        // Unlike the division by zero at the Sterling origin, these failures are painted black
        // without a message.
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_P(Complex_Map_Drawing, TooSmallMapsDrawNothing) {
    TMandelbrot_Vector map(1);
    map.set_evaluation_threads(GetParam());
    map.resize(1);
    // Clears the flag first, so that finding it set afterwards proves that draw sets it even when
    // it paints nothing.
    map.stop_preview();
    TPixel_Canvas canvas(10, 10, 0x010203);
    map.draw(canvas, clRed, 0, 0, 10, 10);
    EXPECT_TRUE(map.is_previewing());
    for (TColor pixel : canvas.pixels())
        ASSERT_EQ(pixel, 0x010203u);
}

// The generator turns the thread count into a readable test suffix; a further thread count would
// need its own name, since suffixes must be unique.
INSTANTIATE_TEST_SUITE_P(Threads, Complex_Map_Drawing, ::testing::Values(1u, 0u),
                         [](const auto& info) { return info.param == 1 ? "one_thread" : "all_cores"; });

// --- preview and the editor's rules ---

TEST(Complex_Map, PreviewDrawsThenReturnsToTheSavedBlock) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TJulia_Vector map(1);
    map.update();
    const TParameter_Block saved = map.get_parameters();
    // Kept to check that the scanned range, and not just the block, comes back after a preview
    // with 5 iterations.
    const long double saved_high = map.own_max(dimension_z);
    TParameter_Block working = saved;
    working[parameter_iterations] = 5;
    TPixel_Canvas canvas(40, 40, 0x010203);
    map.run_preview(canvas, working, saved);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(canvas.get_pixel(38, 38), 0x010203u);
    // The preview covers width - 1 by height - 1 pixels, so (38, 38) is the last painted corner
    // and the outer column and row keep the background.
    EXPECT_EQ(canvas.get_pixel(39, 39), 0x010203u); // width - 1 columns
    EXPECT_FALSE(map.is_previewing());
    EXPECT_EQ(map.get_parameters(), saved);
    EXPECT_EQ(map.own_max(dimension_z), saved_high);
}

TEST(Complex_Map, PreviewReportsAFailingCombination) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TMandelbrot_Vector map(1);
    map.update();
    const TParameter_Block saved = map.get_parameters();
    TParameter_Block working = saved;
    // A limit of 300 does not fit in a byte and makes evaluation fail; the preview has to catch
    // that, report it and still restore the saved block.
    working[parameter_iterations] = 300;
    TPixel_Canvas canvas(40, 40);
    map.run_preview(canvas, working, saved);
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "This combination does not seem to work because of Range check error"});
    EXPECT_EQ(map.get_parameters(), saved);
    EXPECT_EQ(map.get_size(), 2500);
    EXPECT_FALSE(map.is_previewing());
}

// Clamps to 0 through 255 without rounding, so 17.5 stays as typed, and a NaN becomes 0. The same
// value is put in a to show that no other entry is clamped.
TEST(Complex_Map, IterationsAreClampedToAByte) {
    struct {
        long double typed, stored;
    } const cases[] = {{1000, 255}, {-3, 0}, {255, 255}, {0, 0}, {17.5L, 17.5L}, {NAN, 0}, {256, 255}};
    for (const auto& c : cases) {
        TParameter_Block block{};
        block[parameter_iterations] = c.typed;
        block[parameter_a] = c.typed;
        TVector_Complex_Map::clamp_iterations(block);
        EXPECT_EQ(block[parameter_iterations], c.stored) << c.typed;
        // A NaN is unequal to itself, so the untouched entry cannot be checked by equality in that
        // row.
        if (!std::isnan(c.typed)) {
            EXPECT_EQ(block[parameter_a], c.typed);
        }
    }
}

// --- errors ---

TEST(Complex_Map, LimitsOutsideAByteFailEveryEvaluation) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    // The limit is rounded before the range check: 255.6 becomes 256 and fails, while 255.4
    // further down becomes 255 and works. Setting the entry raises nothing; the error appears at
    // evaluation, and in update through its scan.
    for (long double limit : {256.0L, -1.0L, 255.6L}) {
        TMandelbrot_Vector map(1);
        map.set_parameter("Iterations", limit);
        EXPECT_THROW(map.level_set(1, 1), ERangeError) << limit;
        EXPECT_THROW(map.distance_estimator(1, 1), ERangeError);
        EXPECT_THROW(map.update(), ERangeError);
    }
    // 255.4 rounds into the byte.
    TMandelbrot_Vector map(1);
    map.set_parameter("Iterations", 255.4L);
    // The origin never escapes, so its level equals the full limit.
    EXPECT_EQ(map.level_set(0, 0), 255);
}

TEST(Complex_Map, AddingAFailingMapReportsIt) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    auto map = std::make_unique<TLambda_Vector>(1);
    // Stored without any evaluation, so the failure first arises when the container adds the map.
    map->set_parameter("Iterations", 1000);
    TVector_Container container;
    // Ownership passes into the container call, so the local pointer is empty afterwards. A
    // failing map is not kept, and its exception becomes a message that names the vector and the
    // cause.
    EXPECT_EQ(container.add_vector(std::move(map)), nullptr);
    EXPECT_EQ(container.count(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Error when trying to create vector Lambda: Range check error. Vector has not been added.");
}

} // namespace
