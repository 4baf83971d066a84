/*
 * Checks the data vector from storage to disk: sizing, element access, rounding to 32-bit floats,
 * the text layout of sections and number files, bounds, copies and drawing. Values go in through
 * set_value, out through a text writer and back through a text reader, and both the exact text and
 * the values are compared. A vector of unknown size, -1, takes its count from the text, while a
 * sized one needs as many numbers as its size. Refused sizes and indexes show a message and leave
 * the data alone, whereas malformed text and values that do not fit raise exceptions.
 */
#include "Data_Vector.h"

#include "Data_Test_Support.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "Vector_Info.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace {

// Elements count from 1, so list position i becomes element i + 1.
std::unique_ptr<TData_Vector> vector_of(const std::vector<long double>& values) {
    auto vector = std::make_unique<TData_Vector>(static_cast<std::int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        vector->set_value(static_cast<std::int32_t>(i + 1), values[i]);
    return vector;
}

// Formats values as one line of a file: a blank follows each number, the last one included, and
// the caller adds the line end. Values that a vector has stored must be passed as floats, such as
// 0.1f, because the rounding shows in the digits.
std::string numbers_line(std::initializer_list<long double> values) {
    std::string line;
    for (long double v : values)
        line += format_sci23(v) + " ";
    return line;
}

class Data_Vector : public ::testing::Test {
protected:
    // The flag is shared by all vectors and one test switches it off, so it is set before and
    // after each test.
    void SetUp() override { vector_info().extended_format = true; }
    void TearDown() override { vector_info().extended_format = true; }
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_F(Data_Vector, SizeStaysUnknownUntilAPositiveSizeIsGiven) {
    // The constructor takes a size below one quietly and leaves the size unknown; the check for no
    // messages at the end of the test covers these vectors too.
    for (std::int32_t wanted : {0, -7}) {
        TData_Vector vector(wanted);
        EXPECT_EQ(vector.get_size(), -1) << wanted;
        EXPECT_TRUE(vector.values().empty());
    }
    TData_Vector vector(3);
    EXPECT_EQ(vector.get_size(), 3);
    EXPECT_EQ(elements(vector), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(vector.get_name(), "Data");
    EXPECT_EQ(vector.get_type_word(), "Data");
    // Red is in the low byte, so this default is pure red, and a section writes it as 255.
    EXPECT_EQ(vector.get_colour(), 0x0000FFu);
    EXPECT_FALSE(vector.has_dimension(dimension_x));
    EXPECT_TRUE(vector.has_dimension(dimension_y));
    EXPECT_FALSE(vector.has_dimension(dimension_z));
    EXPECT_EQ(vector.get_dimension(), dimension_y);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Data_Vector, ResizeKeepsTheFirstValuesAndRefusesSizesBelowOne) {
    auto vector_owner = vector_of({1, 2, 3, 4});
    TData_Vector& vector = *vector_owner;
    vector.resize(2);
    EXPECT_EQ(elements(vector), (std::vector<float>{1, 2}));
    vector.resize(4);
    // The third and fourth elements come back as zeros: values cut off by a smaller size are not
    // kept for a later growth.
    EXPECT_EQ(elements(vector), (std::vector<float>{1, 2, 0, 0}));
    for (std::int32_t refused : {0, -1})
        vector.resize(refused);
    // One message for each refused size, and neither attempt changes the vector.
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Size must be bigger than one", "Size must be bigger than one"}));
    EXPECT_EQ(vector.get_size(), 4);
}

TEST_F(Data_Vector, IndexesOutsideTheVectorAreRefusedWithAMessage) {
    auto vector_owner = vector_of({5, 6, 7});
    TData_Vector& vector = *vector_owner;
    // With three elements the valid indexes are 1 to 3, so 0 and 4 lie just outside. The read and
    // the write each show a message, hence two per index, and the read gives 0.
    for (std::int32_t index : {0, 4, -1}) {
        ui.messages.clear();
        EXPECT_EQ(vector.get_value(index), 0) << index;
        vector.set_value(index, 9);
        EXPECT_EQ(ui.messages, (std::vector<std::string>{"Index out of range", "Index out of range"}))
            << index;
    }
    EXPECT_EQ(elements(vector), (std::vector<float>{5, 6, 7}));
}

TEST_F(Data_Vector, ValuesAreStoredAs32BitFloatsAndNeverAsInfinities) {
    TData_Vector vector(3);
    vector.set_value(1, 0.1L);
    // 0.1L and 0.1f are different numbers, so the stored value has to be compared with the float.
    EXPECT_EQ(vector.get_value(1), static_cast<long double>(0.1f));
    vector.set_value(2, FLT_MAX);
    EXPECT_EQ(vector.get_value(2), static_cast<long double>(FLT_MAX));
    // The largest 32-bit float is about 3.4e38, so 1e39 would turn into an infinity if it were
    // stored. The last check shows that none of the three failed writes touched the element.
    EXPECT_THROW(vector.set_value(3, 1e39L), EOverflow);
    EXPECT_THROW(vector.set_value(3, -1e39L), EOverflow);
    EXPECT_THROW(vector.set_value(3, std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
    EXPECT_EQ(vector.get_value(3), 0);
}

TEST_F(Data_Vector, SixValuesAreWrittenAsFourAndTwoOnALineThenAnEmptyLine) {
    auto vector_owner = vector_of({1, -2.5L, 0.1L, 1e10L, 0, 3});
    TData_Vector& vector = *vector_owner;
    vector.set_name("melody");
    TText_Writer file;
    vector.write_section(file);
    // The common lines end with "..." and the numbers follow, four to a line. The fifth and sixth
    // stand on a line of their own, which is ended and then followed by an empty line.
    const std::string expected = "Data: melody = 6\r\nColor = 255\r\n...\r\n" +
                                 numbers_line({1, -2.5L, 0.1f, 1e10f}) + "\r\n" + numbers_line({0, 3}) +
                                 "\r\n\r\n";
    EXPECT_EQ(file.text(), expected);
    // Spells the digits out, because the expected text above comes from the formatter itself and
    // would follow any change in it. A positive number has a blank where the minus sign would be.
    EXPECT_NE(file.text().find(" 1.00000000000000E+0000 -2.50000000000000E+0000 "), std::string::npos);
}

TEST_F(Data_Vector, AFullLastLineIsStillFollowedByALineEndAndAnEmptyLine) {
    TText_Writer file;
    vector_of({1, 2, 3, 4})->write_values(file);
    // The fourth number already ends its line, and the closing line end and empty line are added
    // regardless, giving three line ends in a row.
    EXPECT_EQ(file.text(), numbers_line({1, 2, 3, 4}) + "\r\n\r\n\r\n");
}

TEST_F(Data_Vector, ASectionReadsBackItsOwnValuesAndStopsBeforeTheNextSection) {
    auto written_owner = vector_of({1, -2.5L, 0.1L, 1e10L, 123456789, 3});
    TData_Vector& written = *written_owner;
    written.set_colour(0x123456);
    TText_Writer file;
    written.write_section(file);
    // The header of another section follows, so reading too far would show up below.
    file.write_line("White Noise: rain = 64");

    TText_Reader reader = TText_Reader::from_text(file.text());
    reader.read_line(); // the header is the project reader's
    TData_Vector read(6);
    read.read_section(reader);
    // The values match exactly because the file holds 15 significant digits, and nine are enough
    // to restore a 32-bit float.
    EXPECT_EQ(read.values(), written.values());
    EXPECT_EQ(read.get_colour(), 0x123456u);
    std::string next;
    // Empty lines may remain between the end of the section and the next header, so they are
    // passed over.
    while (!reader.eof() && next.empty())
        next = reader.read_line();
    EXPECT_EQ(next, "White Noise: rain = 64");
}

TEST_F(Data_Vector, ATableOfColumnsWritesEachColumnAndReadsThemBack) {
    for (bool with_z : {false, true}) {
        // The two flags add the x and z columns; y exists in either case.
        TData_Vector written(3, true, with_z);
        written.set_name("table");
        for (int d = dimension_x; d <= dimension_z; ++d) {
            if (!written.has_dimension(d)) continue;
            written.set_dimension(d);
            // Each value tells its column and row: x, numbered 0, holds 1 to 3, y holds 11 to 13
            // and z holds 21 to 23, so swapped columns would be noticed.
            for (std::int32_t i = 1; i <= 3; ++i)
                written.set_value(i, 10 * d + i);
        }
        TText_Writer file;
        written.write_section(file);
        file.write_line("White Noise: rain = 64");
        const std::string dimensions_line =
            with_z ? "...\r\nDimensions = X Y Z\r\n" : "...\r\nDimensions = X Y\r\n";
        EXPECT_NE(file.text().find(dimensions_line), std::string::npos) << file.text();

        TText_Reader reader = TText_Reader::from_text(file.text());
        reader.read_line();
        // Built with the y column alone; the other columns have to come from the Dimensions line
        // of the section.
        TData_Vector read(3);
        read.read_section(reader);
        EXPECT_EQ(read.get_dimension(), dimension_y);
        for (int d = dimension_x; d <= dimension_z; ++d) {
            EXPECT_EQ(read.has_dimension(d), written.has_dimension(d)) << d;
            if (written.has_dimension(d)) {
                EXPECT_EQ(read.values(d), written.values(d)) << d;
            }
        }
        std::string next;
        while (!reader.eof() && next.empty())
            next = reader.read_line();
        EXPECT_EQ(next, "White Noise: rain = 64");
        // Bounds of every column, and the copy keeps them all.
        read.update();
        // The update ran while y was selected, yet the bounds of x are ready: its largest value is
        // 3.
        read.set_dimension(dimension_x);
        EXPECT_EQ(read.get_max(), 3);
        auto copy = read.create_copy();
        copy->set_dimension(with_z ? dimension_z : dimension_x);
        EXPECT_EQ(copy->get_value(2), with_z ? 22 : 2);
    }
}

TEST_F(Data_Vector, WithoutTheExtendedFlavourTheNumbersFollowTheHeaderAtOnce) {
    // Without this flag no common lines are expected. The first line already holds numbers, and
    // the colour keeps its default.
    vector_info().extended_format = false;
    TText_Reader reader = TText_Reader::from_text("7 8\r\n9\r\n\r\n");
    TData_Vector vector(3);
    vector.read_section(reader);
    EXPECT_EQ(elements(vector), (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(vector.get_colour(), 0x0000FFu);
}

TEST_F(Data_Vector, ANumberFileOfTenNumbersOnThreeLinesGivesTenValues) {
    // Blanks, tabs and both kinds of line end separate numbers, and a leading plus, a missing
    // digit before or after the point and either case of the exponent letter are accepted. Size -1
    // makes the text decide the count.
    TText_Reader reader = TText_Reader::from_text("1 -2.5\t3E2\r\n+4 .5 6.\n  7e-1 8 9 10\r\n");
    TData_Vector vector(-1);
    vector.read_section(reader);
    EXPECT_EQ(vector.get_size(), 10);
    EXPECT_EQ(elements(vector), (std::vector<float>{1, -2.5f, 300, 4, 0.5f, 6, 0.7f, 8, 9, 10}));
}

TEST_F(Data_Vector, MalformedNumberFilesStopWithAnInputError) {
    // The rows cover a word, a comma, a minus sign without digits, an exponent too large to
    // represent and an exponent without digits.
    const std::pair<const char*, const char*> cases[] = {
        {"1 2 x 4", "Invalid numeric input"},      {"1,5 2", "Invalid numeric input"},
        {"1 2\r\n3 - 4", "Invalid numeric input"}, {"1e99999", "Invalid numeric input"},
        {"1 2 3E", "Invalid numeric input"},
    };
    for (const auto& [text, message] : cases) {
        TText_Reader reader = TText_Reader::from_text(text);
        TData_Vector vector(-1);
        try {
            vector.read_section(reader);
            // Reached if nothing was thrown. The exception is caught by hand so that its message
            // can be compared as well.
            ADD_FAILURE() << text;
        } catch (const EInOutError& error) {
            EXPECT_STREQ(error.what(), message) << text;
        }
    }
}

TEST_F(Data_Vector, AFileWithoutNumbersLeavesTheSizeUnknownAfterTheRefusedResize) {
    for (const char* text : {"", "  \r\n\t\r\n"}) {
        ui.messages.clear();
        TText_Reader reader = TText_Reader::from_text(text);
        TData_Vector vector(-1);
        // Zero numbers lead to a resize to zero, which is refused with a message, so the caller
        // sees no exception and must look at the size.
        vector.read_section(reader);
        EXPECT_EQ(vector.get_size(), -1);
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Size must be bigger than one"});
    }
}

TEST_F(Data_Vector, AnEndLineAmongTheCommonLinesIsNotALegalFile) {
    TText_Reader reader = TText_Reader::from_text("1 2\r\n[End]\r\n3\r\n");
    TData_Vector vector(-1);
    // Expects EIO_Error here, where malformed numbers expect EInOutError.
    EXPECT_THROW(vector.read_section(reader), EIO_Error);
}

TEST_F(Data_Vector, ASectionWithFewerNumbersThanItsHeaderSaysFails) {
    TText_Reader short_section = TText_Reader::from_text("Color = 255\r\n...\r\n1 2 3\r\n");
    // The size states how many numbers must follow, so a text with three of the five runs out.
    TData_Vector vector(5);
    EXPECT_THROW(vector.read_section(short_section), EInOutError);
    // Numbers cannot be taken from the next section's header.
    TText_Reader next_header =
        TText_Reader::from_text("Color = 255\r\n...\r\n1 2 3\r\n\r\nHenon: h = 100\r\n");
    EXPECT_THROW(vector.read_section(next_header), EInOutError);
    TText_Reader nothing_left = TText_Reader::from_text("Color = 255\r\n...\r\n\r\n");
    EXPECT_THROW(vector.read_section(nothing_left), EInOutError);
}

// Number files and sections take as many numbers as any vector may have, and a count beyond that is
// refused before the memory for it is taken.
TEST_F(Data_Vector, NumbersUpToTheVectorLimitAreRead) {
    // The count of 40001 passes 32767, the largest signed 16-bit number, and the differing last
    // value shows that the final element was filled.
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += "1 ";
    TText_Reader beyond_16_bits = TText_Reader::from_text(text + "2");
    TData_Vector vector(-1);
    vector.read_section(beyond_16_bits);
    EXPECT_EQ(vector.get_size(), 40001);
    EXPECT_EQ(vector.get_value(40001), 2);

    EXPECT_THROW(TData_Vector sized(largest_vector_size + 1), ERangeError);
    TData_Vector growing(3);
    // Unlike a size below one, a size above the limit raises an exception, and the vector keeps
    // its three elements.
    EXPECT_THROW(growing.resize(largest_vector_size + 1), ERangeError);
    EXPECT_EQ(growing.get_size(), 3);
}

TEST_F(Data_Vector, NumberFilesRoundTripThroughTheDisk) {
    TScratch_Folder folder;
    auto written_owner = vector_of({0.1L, -7, 3.25L, 1e-20L, 42});
    TData_Vector& written = *written_owner;
    const std::string path = folder.file("series.prn");
    write_number_file(written, path);
    // A number file has neither header nor common lines, just the numbers with the same layout as
    // in a section: four, then the remaining one.
    EXPECT_EQ(read_bytes(path),
              numbers_line({0.1f, -7, 3.25L, 1e-20f}) + "\r\n" + numbers_line({42}) + "\r\n\r\n");
    std::unique_ptr<TData_Vector> read = read_number_file(path);
    EXPECT_EQ(read->values(), written.values());
    EXPECT_THROW(read_number_file(folder.file("missing.prn")), EInOutError);
}

TEST_F(Data_Vector, TheExampleFilesHoldTheFirstTenThousandDigits) {
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"pi.prn", {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3, 2, 3, 8, 4}},
        {"e.prn", {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2, 3, 5, 3}},
    };
    for (const auto& [file, first_digits] : cases) {
        const std::string path = std::string(VELUTONE_EXAMPLES_DIR) + "/" + file;
        std::unique_ptr<TData_Vector> digits = read_number_file(path);
        // Stops the test for a shorter vector, since the next check reads its first 20 values.
        ASSERT_EQ(digits->get_size(), 10000) << file;
        EXPECT_EQ(std::vector<float>(digits->values().begin(), digits->values().begin() + 20), first_digits);
        // The files are in the layout the program writes.
        TText_Writer rewritten;
        digits->write_values(rewritten);
        EXPECT_EQ(rewritten.text(), read_bytes(path)) << file;
    }
}

TEST_F(Data_Vector, RangeAndCopyFollowTheValues) {
    auto vector_owner = vector_of({4, -2, 9, 9, 0});
    TData_Vector& vector = *vector_owner;
    vector.set_name("melody");
    vector.update();
    EXPECT_EQ(vector.get_min(), -2);
    EXPECT_EQ(vector.get_max(), 9);
    std::unique_ptr<TVector> copy = vector.create_copy();
    EXPECT_EQ(copy->get_name(), "melody");
    EXPECT_EQ(copy->get_type_word(), "Data");
    EXPECT_EQ(elements(*copy), elements(vector));
    // The copy has its own storage, so a later change to the original does not reach it.
    vector.set_value(1, 100);
    EXPECT_EQ(copy->get_value(1), 4);
}

TEST_F(Data_Vector, DrawsAPolylineFromTheFirstToTheLastValue) {
    auto vector_owner = vector_of({0, 10, 5});
    TData_Vector& vector = *vector_owner;
    // The bounds are brought up to date before drawing. With values from 0 to 10 over 10 pixels
    // and y counted downwards, 0 lands on y = 10, 10 on y = 0 and 5 on y = 5.
    vector.update();
    TPixel_Canvas canvas(12, 12);
    vector.draw(canvas, clRed, 0, 0, 10, 10);
    // Element 1 at the bottom left, element 2 at the top; the pen ends at the last element.
    EXPECT_EQ(canvas.get_pixel(0, 10), clRed);
    EXPECT_EQ(canvas.pen_x(), 10);
    EXPECT_EQ(canvas.pen_y(), 5);
    auto single_owner = vector_of({3});
    TData_Vector& single = *single_owner;
    TPixel_Canvas untouched(12, 12);
    // One value gives no line, so the canvas must equal a fresh one.
    single.draw(untouched, clRed, 0, 0, 10, 10);
    EXPECT_EQ(untouched.pixels(), TPixel_Canvas(12, 12).pixels());
}

} // namespace
