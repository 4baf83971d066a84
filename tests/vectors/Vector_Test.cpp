/*
 * Checks the behaviour that vectors share, mostly through a small fixed vector: defaults, wrapped
 * reading, ranges, pixel mapping, icons, copying, use counts, editing and the common lines of a
 * saved section. The range and file tests switch settings in vector_info(), which is shared state,
 * so the fixture saves it before a test and puts it back afterwards. Warnings land in the
 * recording interface, where their texts are compared.
 */
#include "Vector.h"

#include "Exceptions.h"
#include "Test_Vectors.h"
#include "User_Interface.h"
#include "Vector_Editors.h"
#include "Vector_Info.h"

#include <gtest/gtest.h>

namespace {

class Vector_Test : public ::testing::Test {
protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    // This is a copy, taken when the fixture is built; TearDown writes it back through the
    // reference, so a changed global range or file format does not reach the next test.
    TVector_Info saved_info = vector_info();
    void TearDown() override { vector_info() = saved_info; }
};

TEST_F(Vector_Test, NewVectorHasTheBaseDefaults) {
    TFixed_Vector v({1, 2, 3});
    EXPECT_EQ(v.get_size(), 3);
    EXPECT_EQ(v.get_colour(), 0xFF0000u);
    EXPECT_TRUE(v.is_changed());
    EXPECT_FALSE(v.in_use());
    EXPECT_FALSE(v.get_plot_lines());
    // An empty vector answers -1 as its size, not 0.
    EXPECT_EQ(TFixed_Vector({}).get_size(), -1);
}

TEST_F(Vector_Test, ValueAtWrapsPastTheEnd) {
    TFixed_Vector v({10, 20, 30, 40, 50});
    // Indexes count from 1 and wrap by the size: 23 gives (23 - 1) mod 5 = 2, which is the third
    // element, 30.
    const std::pair<int, long double> cases[] = {{1, 10},  {5, 50},  {6, 10}, {7, 20},
                                                 {10, 50}, {11, 10}, {23, 30}};
    for (auto [index, expected] : cases)
        EXPECT_EQ(v.value_at(index), expected) << index;
}

// One mapping: expected is offset + round(extent * (value - low) / (high - low)). For the row with
// offset 5 that is 5 + 100 * 2 / 4 = 55. When low equals high the quotient does not exist, and
// half the extent is used.
struct Pixel_Case {
    int offset, extent;
    long double value, low, high;
    int expected;
};

TEST_F(Vector_Test, MapToPixelsRoundsHalfToEvenAndSurvivesAConstantVector) {
    const Pixel_Case cases[] = {
        {0, 10, 0.25L, 0, 1, 2}, // 2.5
        {0, 2, 0.75L, 0, 1, 2},  // 1.5
        {0, 4, 0.625L, 0, 1, 2}, // 2.5 exactly
        {0, 4, 0.875L, 0, 1, 4}, // 3.5 exactly
        {5, 100, 3, 1, 5, 55},   // offset added
        {0, 10, -1, -2, 0, 5},   // negative bounds
        {0, 10, 7, 7, 7, 5},     // constant: the middle of the extent
        {3, 7, 1, 1, 1, 7},      // constant with an odd extent: 3 + round(3.5)
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVector::map_to_pixels(c.offset, c.extent, c.value, c.low, c.high), c.expected)
            << c.value << " in " << c.low << ".." << c.high;
}

TEST_F(Vector_Test, SetDimensionToAMissingOneWarnsButKeepsIt) {
    TFixed_Vector v({1}, "melody");
    v.set_dimension(dimension_y);
    EXPECT_TRUE(ui.messages.empty());
    v.set_dimension(dimension_z);
    // The warning does not stop the change: the dimension is set even though the vector lacks it.
    EXPECT_EQ(v.get_dimension(), dimension_z);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Trying to set dimension to a non-existing one for vector: melody"});
}

TEST_F(Vector_Test, RangeScanUsesStrictComparisonsFromElementOne) {
    TFixed_Vector v({3, -1, 7, 7, -1});
    v.update();
    EXPECT_EQ(v.get_min(), -1);
    EXPECT_EQ(v.get_max(), 7);
    // Five reads for five elements: update goes through the values once, and asking for the bounds
    // afterwards reads nothing more.
    EXPECT_EQ(v.reads, 5);

    // No element is above or below the first here, so both bounds have to come from the starting
    // value.
    TFixed_Vector constant({4, 4, 4});
    constant.update();
    EXPECT_EQ(constant.get_min(), 4);
    EXPECT_EQ(constant.get_max(), 4);
}

TEST_F(Vector_Test, GlobalRangeAnswersTheWorkspaceBounds) {
    TFixed_Vector v({3, 5});
    v.update();
    // The bounds are listed as x, y, z. This vector answers for y, hence -20 and 20 below, while
    // own_min still gives the 3 of its own values.
    vector_info().global_min = {-10, -20, -30};
    vector_info().global_max = {10, 20, 30};
    vector_info().global_range = true;
    EXPECT_EQ(v.get_min(), -20);
    EXPECT_EQ(v.get_max(), 20);
    EXPECT_EQ(v.own_min(dimension_y), 3);
    vector_info().global_range = false;
    EXPECT_EQ(v.get_min(), 3);
    EXPECT_EQ(v.get_max(), 5);
}

TEST_F(Vector_Test, OperationsAKindDoesNotProvideOnlyWarn) {
    TFixed_Vector v({1, 2});
    v.resize(10);
    v.set_value(1, 5);
    EXPECT_EQ(v.get_xy(1, 1), 0);
    // The qualified name calls the base version directly, past any override in the fixed vector.
    EXPECT_EQ(v.TVector::get_value(1), 0);
    EXPECT_EQ(v.get_size(), 2);
    // An unknown parameter is refused by the result alone; the list below has no message for it.
    EXPECT_FALSE(v.set_parameter("a", 1));
    EXPECT_EQ(ui.messages, (std::vector<std::string>{
                               "Vector: procedure resize may not be called at this level",
                               "Vector: procedure set_value may not be called by a vector of type Fixed",
                               "Vector: procedure get_xy may not be called at this level",
                               "Vector: procedure get_value may not be called at this level",
                           }));
}

TEST_F(Vector_Test, MakeIconDrawsInsideTheBorderAndKeepsTheTransparentCorner) {
    TFixed_Vector v({1, 2});
    v.set_colour(clRed);
    v.make_icon(32);
    ASSERT_NE(v.get_icon(), nullptr);
    EXPECT_EQ(v.get_icon()->width(), 32);
    EXPECT_EQ(v.get_icon()->height(), 32);
    EXPECT_EQ(v.drawn_rect, (std::array<int, 4>{1, 1, 30, 30}));
    EXPECT_EQ(v.drawn_colour, clRed);
    // The bottom left pixel keeps the button colour while the top left one has the colour of the
    // vector. A border drawn over all four corners would break this.
    EXPECT_EQ(v.get_icon()->get_pixel(0, 31), clBtnFace);
    EXPECT_EQ(v.get_icon()->get_pixel(0, 0), clRed);
}

TEST_F(Vector_Test, CreateCopyCarriesTheCommonState) {
    TFixed_Vector v({1, 9, 4}, "source", {true, true, false});
    // Must come before the copy, which is not updated itself: the bounds 1 and 9 checked below are
    // carried over from here.
    v.update();
    v.set_dimension(dimension_x);
    v.set_colour(0x123456);
    v.set_plot_lines(true);
    // Previewing, the cleared mark and the use belong to the source. They are set here so the
    // checks can show that the copy starts changed, not previewing and unused.
    v.set_previewing(true);
    v.clear_changed();
    v.add_use();
    auto copy = v.create_copy();
    EXPECT_EQ(copy->get_size(), 3);
    EXPECT_EQ(copy->get_name(), "source");
    EXPECT_EQ(copy->get_dimension(), dimension_x);
    EXPECT_TRUE(copy->has_dimension(dimension_x));
    EXPECT_FALSE(copy->has_dimension(dimension_z));
    EXPECT_EQ(copy->own_min(dimension_y), 1);
    EXPECT_EQ(copy->own_max(dimension_y), 9);
    EXPECT_EQ(copy->get_colour(), 0x123456u);
    EXPECT_TRUE(copy->get_plot_lines());
    EXPECT_TRUE(copy->is_changed());
    EXPECT_FALSE(copy->is_previewing());
    EXPECT_FALSE(copy->in_use());
}

TEST_F(Vector_Test, UseCountBlocksUntilEveryAspectDropped) {
    TFixed_Vector v({1});
    v.add_use();
    v.add_use();
    // One of two uses is dropped, so a plain flag in place of a count would already answer false
    // here.
    v.remove_use();
    EXPECT_TRUE(v.in_use());
    v.remove_use();
    EXPECT_FALSE(v.in_use());
}

TEST_F(Vector_Test, EditAsksTheRegisteredEditor) {
    TFixed_Vector v({1});
    // Without a registered editor, editing counts as cancelled.
    EXPECT_EQ(v.edit(), edit_cancel);
    TVector* seen = nullptr;
    register_vector_editor("Fixed", [&](TVector& edited) {
        seen = &edited;
        return edit_reset;
    });
    EXPECT_EQ(v.edit(), edit_reset);
    EXPECT_EQ(seen, &v);
    // Takes the lambda out again, because it refers to a local variable and the table outlives
    // this test.
    register_vector_editor("Fixed", nullptr);
    EXPECT_EQ(v.edit(), edit_cancel);
}

TEST_F(Vector_Test, CommonSectionLines) {
    TFixed_Vector v({1, 2, 3}, "melody");
    v.set_colour(255);
    TText_Writer out;
    v.write_section(out);
    // The header holds kind, name and size, the colour is written as a decimal number, and the
    // three dots close the common lines.
    EXPECT_EQ(out.text(), "Fixed: melody = 3\r\nColor = 255\r\n...\r\n");

    TFixed_Vector read({1});
    // The unknown key is skipped and reading stops right after the dots, so the line that follows
    // is left for the next reader. Plain line feeds are accepted too.
    TText_Reader in = TText_Reader::from_text("Color = 32768\nUnknown = 5\n...\nkind line\n");
    read.read_section(in);
    EXPECT_EQ(read.get_colour(), 32768u);
    EXPECT_EQ(in.read_line(), "kind line");
}

TEST_F(Vector_Test, EndBeforeTheCommonLinesFinishIsNotALegalFile) {
    TFixed_Vector v({1});
    TText_Reader in = TText_Reader::from_text("Color = 255\na = 1\n[End]\n\n");
    // Caught by hand because both the text and the class name of the error are checked.
    try {
        v.read_section(in);
        FAIL() << "no error";
    } catch (const EIO_Error& error) {
        EXPECT_STREQ(error.what(), "Not a legal Velutone file.");
        EXPECT_STREQ(error.class_name(), "EIO");
    }
}

TEST_F(Vector_Test, FileWithoutExtendedFormatHasNoCommonLines) {
    vector_info().extended_format = false;
    TFixed_Vector v({1});
    TText_Reader in = TText_Reader::from_text("Color = 255\n...\n");
    v.read_section(in);
    EXPECT_EQ(v.get_colour(), clBlue);
    // With the extended format off nothing is read, so the colour line is still waiting in the
    // reader.
    EXPECT_EQ(in.read_line(), "Color = 255");
}

} // namespace
