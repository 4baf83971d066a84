/*
 * Tests the ways to make vectors from other material: the letters of a text, files chosen by
 * extension, stored digits of pi and e, sine, cosine and random series, and the number generator.
 * Results are handed over as owned pointers, with a null pointer or an empty list where an
 * importer has nothing to insert. Inserting files or decimals turns a failure into a message,
 * while the text functions and the number generator let exceptions reach the caller. Random
 * numbers come from one shared generator, so the tests set its state before comparing draws.
 */
#include "Data_Importers.h"
#include "Function_Import.h"
#include "Number_Generator.h"
#include "Text_Import.h"

#include "Data_Test_Support.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "Random.h"
#include "Vector_Lindenmayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Importers : public ::testing::Test {
  protected:
    // This variant also notes captions and defaults, which the decimals test compares.
    TInput_Recording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TScratch_Folder folder;
};

// ---- Text ----

TEST_F(Importers, LettersBecomeTheirCapitalCodesAndEverythingElseIsSkipped) {
    EXPECT_EQ(letter_codes("Abc, 1!"), (std::vector<int>{65, 66, 67}));
    // The characters @, [, ` and { stand directly before and after the two letter ranges in ASCII,
    // so a range that is off by one would let them in.
    EXPECT_EQ(letter_codes("zZ\r\n\t[`{@9"), (std::vector<int>{90, 90}));
    // Letters outside A to Z, in UTF-8 or Latin-1, are skipped byte by byte.
    EXPECT_EQ(letter_codes("\xC3\xA9t\xE9"), (std::vector<int>{84}));
}

TEST_F(Importers, TheTextDialogGivesTheVectorText) {
    std::unique_ptr<TData_Vector> vector = text_vector("Abc, 1!");
    EXPECT_EQ(vector->get_name(), "Text");
    EXPECT_EQ(elements(*vector), (std::vector<float>{65, 66, 67}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importers, ATextWithoutLettersGivesAVectorOfUnknownSize) {
    for (const char* text : {"", "123 ?!\r\n"}) {
        ui.messages.clear();
        std::unique_ptr<TData_Vector> vector = text_vector(text);
        // The caller gets a vector rather than a null pointer; the size stays unknown because a
        // size of zero is refused with a message.
        EXPECT_EQ(vector->get_size(), -1) << text;
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Size must be bigger than one"}) << text;
    }
}

TEST_F(Importers, TheTextDialogHasTheLimitOfEveryVector) {
    // The limit of 30000 letters for text files does not apply here, only the general vector
    // limit.
    EXPECT_EQ(text_vector(std::string(40000, 'q'))->get_size(), 40000);
    EXPECT_THROW(text_vector(std::string(largest_vector_size + 1, 'q')), ERangeError);
}

TEST_F(Importers, ATextFileStopsAtTheLineThatReaches30000Letters) {
    std::string thousands, odd;
    for (int i = 0; i < 40; ++i)
        thousands += std::string(1000, 'a') + " 12\r\n";
    for (int i = 0; i < 40; ++i)
        odd += std::string(999, 'B') + "\n";
    // The limit is checked after whole lines. Thirty lines of 1000 letters reach it exactly, but
    // thirty lines of 999 give 29970, so one more line is taken and the size is 30969.
    const std::pair<std::string, std::int32_t> cases[] = {{thousands, 30000}, {odd, 30969}, {"x y\r\nz", 3}};
    for (const auto& [text, size] : cases) {
        const std::string path = folder.write("Letters.TXT", text);
        std::unique_ptr<TData_Vector> vector = text_file_vector(path);
        EXPECT_EQ(vector->get_size(), size);
        EXPECT_EQ(vector->get_name(), "Letters");
        // The last element is checked too: the code of A or B for the long texts, and of Z, 90,
        // for the short one.
        EXPECT_EQ(vector->get_value(size), text[0] == 'a' ? 65 : text[0] == 'B' ? 66 : 90);
    }
}

TEST_F(Importers, TheTextDialogOpensFilesByAppendingTheirLinesWithoutBreaks) {
    const std::string path = folder.write("words.txt", "one\r\ntwo\nthree");
    // Both kinds of line end are dropped and nothing takes their place, so the words run together.
    EXPECT_EQ(text_with_file_appended("zero ", path), "zero onetwothree");
    EXPECT_THROW(text_with_file_appended("", folder.file("missing.txt")), EInOutError);
}

// ---- Insert from File ----

std::unique_ptr<TPixel_Source> two_colour_picture(const std::string&) {
    // Takes the place of a bitmap decoder and ignores the path. Red and blue are two colours
    // beside white, so the converter must give three vectors.
    auto picture = std::make_unique<TPixel_Buffer>(2, 1);
    picture->set_pixel(0, 0, clRed);
    picture->set_pixel(1, 0, clBlue);
    return picture;
}

TEST_F(Importers, InsertFromFileChoosesTheImporterByTheExtension) {
    // The mixed case of these names shows that the case of an extension does not matter. Only the
    // last extension is removed for the vector name, so series.data.prn gives "series.data", and a
    // file without an extension is read as numbers.
    const std::string text = folder.write("poem.Txt", "Hi!");
    const std::string numbers = folder.write("series.data.prn", "1 2\r\n3\r\n");
    const std::string no_extension = folder.write("plain", "4 5");
    // The content is no bitmap, which does no harm because the decoder passed in below never opens
    // the file.
    const std::string bitmap = folder.write("picture.BMP", "not decoded here");

    auto from_text = insert_from_file(text, {});
    ASSERT_EQ(from_text.size(), 1u);
    EXPECT_EQ(from_text[0]->get_name(), "poem");
    EXPECT_EQ(elements(*from_text[0]), (std::vector<float>{72, 73}));

    auto from_numbers = insert_from_file(numbers, {});
    ASSERT_EQ(from_numbers.size(), 1u);
    EXPECT_EQ(from_numbers[0]->get_name(), "series.data");
    EXPECT_EQ(from_numbers[0]->get_type_word(), "Data");
    EXPECT_EQ(elements(*from_numbers[0]), (std::vector<float>{1, 2, 3}));

    auto from_plain = insert_from_file(no_extension, {});
    ASSERT_EQ(from_plain.size(), 1u);
    EXPECT_EQ(from_plain[0]->get_name(), "plain");

    auto from_bitmap = insert_from_file(bitmap, two_colour_picture);
    ASSERT_EQ(from_bitmap.size(), 3u);
    // Bitmap vectors are named after their colour channel, not after the file.
    EXPECT_EQ(from_bitmap[0]->get_name(), "Red");
    EXPECT_EQ(from_bitmap[1]->get_name(), "Green");
    EXPECT_EQ(from_bitmap[2]->get_name(), "Blue");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importers, InsertFromFileReadsLindenmayerFiles) {
    const std::string path = folder.file("plant.L");
    write_lindenmayer_file(*make_palette_lindenmayer(), path);
    auto vectors = insert_from_file(path, {});
    ASSERT_EQ(vectors.size(), 1u);
    // This importer gives a vector of its own type instead of a Data vector.
    EXPECT_EQ(vectors[0]->get_type_word(), "Lindenmayer");
    EXPECT_EQ(vectors[0]->get_size(), 1250);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importers, NumberFilesWithFewerThanTwoValuesGiveNothing) {
    // A single value is dropped without a word. A file without numbers does show a message, which
    // comes from the refused size of zero.
    EXPECT_TRUE(insert_from_file(folder.write("one.prn", " 7 \r\n"), {}).empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(insert_from_file(folder.write("none.prn", "\r\n"), {}).empty());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Size must be bigger than one"});
}

TEST_F(Importers, InsertFromFileReportsErrorsAndGivesNothing) {
    const std::string bad = folder.write("bad.prn", "1 2 three");
    const std::string bitmap = folder.write("x.bmp", "");
    const std::string missing = folder.file("missing.prn");
    // No decoder is passed in this test, so the bitmap fails as well. Each message names the path,
    // the exception type and its text.
    const std::pair<std::string, std::string> cases[] = {
        {bad, "Cannot insert: " + bad + " due to EInOutError. Message is: Invalid numeric input"},
        {bitmap,
         "Cannot insert: " + bitmap + " due to EInvalidGraphic. Message is: No bitmap decoder for " + bitmap},
        {missing, "Cannot insert: " + missing + " due to EInOutError. Message is: "},
    };
    for (const auto& [path, message] : cases) {
        ui.messages.clear();
        EXPECT_TRUE(insert_from_file(path, {}).empty()) << path;
        ASSERT_EQ(ui.messages.size(), 1u) << path;
        // Compares only the beginning, because the expected text for the missing file stops before
        // the exception's own words.
        EXPECT_EQ(ui.messages[0].substr(0, message.size()), message) << path;
    }
}

// ---- Decimals of pi and e ----

TEST_F(Importers, DecimalsAreAskedForAndReadFromTheExamplesFolder) {
    // One input is used per call, in order. The blanks around 12 are accepted.
    ui.inputs = {std::string("50"), std::string(" 12 ")};
    std::unique_ptr<TData_Vector> pi = insert_decimals(TDecimals::pi, VELUTONE_EXAMPLES_DIR);
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->get_name(), "pi");
    EXPECT_EQ(pi->get_size(), 50);
    // The digit before the point is element 1, so decimal n is element n + 1.
    EXPECT_EQ(pi->get_value(1), 3);
    EXPECT_EQ(pi->get_value(49), 5); // the 48th and 49th decimals of pi
    EXPECT_EQ(pi->get_value(50), 1);
    std::unique_ptr<TData_Vector> e = insert_decimals(TDecimals::e, VELUTONE_EXAMPLES_DIR);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->get_name(), "e");
    EXPECT_EQ(elements(*e), (std::vector<float>{2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5}));
    EXPECT_EQ(ui.input_calls,
              (std::vector<TInput_Box_Call>{{"pi", "Howmany numbers", "0"}, {"e", "Howmany numbers", "0"}}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importers, TwoOrFewerDecimalsOrAnAnswerThatIsNoIntegerInsertNothing) {
    // Covers a count that is too small, negative, no number, a fraction or too large for 32 bits,
    // and finally a cancelled box. All of them end without a message.
    ui.inputs = {"2", "-5", "abc", "3.5", "99999999999", std::nullopt};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(insert_decimals(TDecimals::pi, VELUTONE_EXAMPLES_DIR), nullptr) << i;
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importers, DecimalsThatCannotBeReadAreReported) {
    const std::string missing_folder = folder.file("nowhere");
    const std::string examples = VELUTONE_EXAMPLES_DIR;
    // The files hold 10000 digits, so asking for 20000 runs past the end, and a count above the
    // vector limit is refused with a range error. The count is passed as an argument, and no input
    // is queued.
    const std::pair<std::int32_t, std::string> cases[] = {
        {10, "Cannot insert: " + missing_folder + "/pi.prn due to EInOutError. Message is: "},
        {20000,
         "Cannot insert: " + examples + "/pi.prn due to EInOutError. Message is: Read beyond end of file"},
        {largest_vector_size + 1,
         "Cannot insert: " + examples +
             "/pi.prn due to ERangeError. Message is: A vector holds at most 20000000 "
             "elements, not 20000001"},
    };
    for (const auto& [count, message] : cases) {
        ui.messages.clear();
        // Only the row with count 10 looks in the folder that does not exist.
        const std::string in = count == 10 ? missing_folder : examples;
        EXPECT_EQ(insert_decimals(TDecimals::pi, in, count), nullptr) << count;
        ASSERT_EQ(ui.messages.size(), 1u) << count;
        EXPECT_EQ(ui.messages[0].substr(0, message.size()), message) << count;
    }
}

// ---- Functions ----

TEST_F(Importers, SinusAndCosinusStepBy628HundredthsOverTheSize) {
    for (TFunction_Kind kind : {TFunction_Kind::sinus, TFunction_Kind::cosinus}) {
        std::unique_ptr<TData_Vector> vector = function_vector(kind, "100");
        ASSERT_EQ(vector->get_size(), 100);
        const bool sine = kind == TFunction_Kind::sinus;
        EXPECT_EQ(vector->get_name(), sine ? "Sinus" : "Cosinus");
        for (int i : {1, 2, 50, 100}) {
            // The step for size 100 is 6.28 / 100, and element 1 is already one step away from
            // zero. The constant is a double widened to long double; 0.0628L would be a slightly
            // different number and could upset the exact comparison.
            long double x = i * static_cast<long double>(0.0628);
            EXPECT_EQ(vector->get_value(i), static_cast<float>(sine ? std::sin(x) : std::cos(x))) << i;
        }
        // 6.28 falls a little short of a full turn.
        EXPECT_LT(vector->get_value(100), sine ? 0 : 1);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Importers, RandomGivesUniformNumbersFromAReseededGenerator) {
    random_set_state(0);
    std::unique_ptr<TData_Vector> vector = function_vector(TFunction_Kind::random, "1000");
    EXPECT_EQ(vector->get_name(), "Random");
    random_set_state(0);
    const float from_state_zero = static_cast<float>(random_uniform());
    std::vector<float> values = elements(*vector);
    EXPECT_EQ(values.size(), 1000u);
    for (float v : values) {
        EXPECT_GE(v, 0.0f);
        // A draw just below 1 can round up to 1 when it is stored as a 32-bit float, so 1 itself
        // is allowed.
        EXPECT_LE(v, 1.0f);
    }
    // Without a new seed, the first value would repeat the first draw from state 0.
    EXPECT_NE(values[0], from_state_zero);
    // With 1000 uniform draws, the chance that none exceeds 0.9 is 0.9 to the power of 1000, less
    // than one in 10^45, so this check does not fail by bad luck.
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 0.9f);
    EXPECT_LT(*std::min_element(values.begin(), values.end()), 0.1f);
}

TEST_F(Importers, FunctionSizesOutsideTheRangeBecomeTen) {
    // A size that is too large also becomes the minimum of 10, not the maximum of 30000.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "value (5) for Vector size should be in the range of [10..30000] The minimum value is assumed"},
        {"30001",
         "value (30001) for Vector size should be in the range of [10..30000] The minimum value is assumed"},
        {"many", "Value for Vector size should be an integerin the range of [10..30000] The minimum value is "
                 "assumed"},
    };
    for (const auto& [field, message] : cases) {
        ui.messages.clear();
        EXPECT_EQ(function_vector(TFunction_Kind::sinus, field)->get_size(), 10) << field;
        EXPECT_EQ(ui.messages, std::vector<std::string>{message}) << field;
    }
    EXPECT_EQ(function_vector(TFunction_Kind::cosinus, "30000")->get_size(), 30000);
    EXPECT_EQ(find_function_kind("Cosinus"), TFunction_Kind::cosinus);
    // Function names are matched with their case.
    EXPECT_EQ(find_function_kind("cosinus"), std::nullopt);
}

// ---- Number generator ----

TNumber_Generator_Fields fields(const char* begin, const char* end, const char* skip, const char* increment,
                                const char* iterations) {
    // Only the fields of the walk are set; noise, low and high keep their defaults.
    TNumber_Generator_Fields f;
    f.begin = begin;
    f.end = end;
    f.skip = skip;
    f.increment = increment;
    f.iterations = iterations;
    return f;
}

TEST_F(Importers, NumberGeneratorNoiseFieldsAreRelabelledForBrownNoise) {
    struct Case {
        TNoise_Mode mode;
        std::string low, high;
        bool enabled;
    };
    // The same two fields serve as bounds for white noise and as mean and standard deviation for
    // brown noise.
    for (const Case& c :
         {Case{TNoise_Mode::none, "&Low", "&High", false}, Case{TNoise_Mode::white, "&Low", "&High", true},
          Case{TNoise_Mode::brown, "&Mean", "&Standard deviation", true}}) {
        const TNoise_Fields fields = noise_fields(c.mode);
        EXPECT_EQ(fields.low_label, c.low);
        EXPECT_EQ(fields.high_label, c.high);
        EXPECT_EQ(fields.enabled, c.enabled) << c.low;
    }
}

TEST_F(Importers, NumberGeneratorWalksTheRunsAndSkipsEverySkipthPosition) {
    struct Case {
        TNumber_Generator_Fields input;
        std::vector<float> values;
    };
    // With skip 3, positions 3, 6 and 9 are left out, and counting starts again in each run: 0 to
    // 9 loses 2, 5 and 8 both times. Skip 0 or 1 leaves nothing out, and an increment of zero or
    // less counts as 1. From -3 to 3 in steps of 2, skip 2 drops -1 and 3. In the last row the
    // step to 2147483646 passes the end but still fits 32 bits.
    const Case cases[] = {
        {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {fields("0", "9", "3", "1", "2"), {0, 1, 3, 4, 6, 7, 9, 0, 1, 3, 4, 6, 7, 9}},
        {fields("1", "10", "1", "3", "1"), {1, 4, 7, 10}},
        {fields("5", "8", "0", "0", "1"), {5, 6, 7, 8}},
        {fields("5", "8", "0", "-3", "1"), {5, 6, 7, 8}},
        {fields("-3", "3", "2", "2", "1"), {-3, 1}},
        {fields("4", "4", "0", "1", "3"), {4, 4, 4}},
        {fields("2147483640", "2147483644", "0", "3", "1"), {2147483640.0f, 2147483643.0f}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TData_Vector> vector = generate_numbers(c.input);
        ASSERT_NE(vector, nullptr) << c.input.begin << ".." << c.input.end;
        EXPECT_EQ(vector->get_name(), "Number generated");
        EXPECT_EQ(elements(*vector), c.values) << c.input.begin << ".." << c.input.end;
    }
}

TEST_F(Importers, NumberGeneratorWithoutNumbersGivesNothing) {
    // Nothing is generated when the begin lies above the end or when there are no runs.
    for (const auto& f :
         {fields("9", "0", "0", "1", "1"), fields("0", "9", "0", "1", "0"), fields("0", "9", "0", "1", "-2")})
        EXPECT_EQ(generate_numbers(f), nullptr) << f.begin << ".." << f.end << " skip " << f.skip;
}

TEST_F(Importers, NumberGeneratorFieldsMustBeNumbersAndRunsMustFit32Bits) {
    for (const auto& f : {fields("0", "9.5", "0", "1", "1"), fields("", "9", "0", "1", "1"),
                          fields("0", "9", "0", "1", "x")}) {
        EXPECT_THROW(generate_numbers(f), EConvertError) << f.end << " " << f.iterations;
    }
    TNumber_Generator_Fields bad_low;
    // The default fields add no noise, yet low must still be a number.
    bad_low.low = "low";
    EXPECT_THROW(generate_numbers(bad_low), EConvertError);
    // The step after 2147483646 leaves the 32-bit range, although 2147483646 itself fits.
    EXPECT_THROW(generate_numbers(fields("2147483640", "2147483646", "0", "3", "1")), EIntOverflow);
    // An end at the largest 32-bit number cannot work, since the walk has to step past the end in
    // order to stop.
    EXPECT_THROW(generate_numbers(fields("0", "2147483647", "0", "1", "1")), EIntOverflow);
    // Each run alone is fine, but 1000001 numbers times 100000 runs is far above what a 32-bit
    // count can hold.
    EXPECT_THROW(generate_numbers(fields("0", "1000000", "0", "1", "100000")), EIntOverflow);
}

TEST_F(Importers, NumberGeneratorNoiseDrawsFromTheSharedGeneratorWithoutReseeding) {
    // Skip 2 leaves 0, 2 and 4 of the five positions. The expected lists draw three times each, so
    // a position that is skipped must not use up a random number.
    TNumber_Generator_Fields white = fields("0", "4", "2", "1", "1");
    white.noise = TNoise_Mode::white;
    white.low = "-0.5";
    white.high = "1.5";
    TNumber_Generator_Fields brown = white;
    brown.noise = TNoise_Mode::brown;
    brown.low = "10";
    brown.high = "0.25";

    // White is generated before brown from one starting state, and the expected values below must
    // be drawn in the same order.
    random_set_state(777);
    std::unique_ptr<TData_Vector> white_vector = generate_numbers(white);
    std::unique_ptr<TData_Vector> brown_vector = generate_numbers(brown);

    random_set_state(777);
    std::vector<float> expected_white, expected_brown;
    // The bounds -0.5 and 1.5 are 2 apart, so a uniform draw is scaled by 2 and lowered by 0.5.
    for (int v : {0, 2, 4})
        expected_white.push_back(static_cast<float>(v + (random_uniform() * 2.0L - 0.5L)));
    // Each number gets a normal draw of its own, with mean 10 and deviation 0.25; the noise is not
    // summed up along the run.
    for (int v : {0, 2, 4})
        expected_brown.push_back(static_cast<float>(v + random_gaussian(10, 0.25L)));
    EXPECT_EQ(elements(*white_vector), expected_white);
    EXPECT_EQ(elements(*brown_vector), expected_brown);
}

} // namespace
