/*
 * Checks numbers written as text in a fixed-width scientific and a short general form, and the
 * strict parsers that read them back. Malformed input must raise EConvertError, and a value that
 * goes through the scientific form and back must keep its size to about 14 digits.
 */
#include "Exceptions.h"
#include "Number_Text.h"

#include <gtest/gtest.h>

TEST(NumberText, ScientificWidth23) {
    struct Case {
        long double value;
        const char* text;
    } cases[] = {
        {3.72L, " 3.72000000000000E+0000"},
        {-0.15L, "-1.50000000000000E-0001"},
        {0.0L, " 0.00000000000000E+0000"},
        {-0.0L, " 0.00000000000000E+0000"},
        {1e-300L, " 1.00000000000000E-0300"},
        {123456.0L, " 1.23456000000000E+0005"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_sci23(c.value), c.text);
        EXPECT_EQ(format_sci23(c.value).size(), 23u);
    }
}

TEST(NumberText, GeneralFormat) {
    // At most 15 significant digits are kept: 123456789012345 stays plain, while 1e15 needs a
    // sixteenth and turns to an exponent. On the small side the change comes between 0.0001 and
    // 1E-5.
    struct Case {
        long double value;
        const char* text;
    } cases[] = {
        {3.72L, "3.72"},   {0.1L, "0.1"},       {1e20L, "1E20"},          {0, "0"},
        {-2.5L, "-2.5"},   {1000, "1000"},      {0.00001L, "1E-5"},       {0.0001L, "0.0001"},
        {25.7L, "25.7"},   {1e-7L, "1E-7"},     {1.5e-7L, "1.5E-7"},      {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"},   {1.0L / 3, "0.333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_g(c.value), c.text) << static_cast<double>(c.value);
}

TEST(NumberText, ParsesStrictly) {
    EXPECT_EQ(parse_integer(" 42 "), 42);
    EXPECT_EQ(parse_integer("-7"), -7);
    EXPECT_EQ(parse_real(" 3.72000000000000E+0000"), 3.72L);
    EXPECT_EQ(parse_real("-1.5e-1"), -0.15L);
    EXPECT_EQ(parse_real(".5"), 0.5L);
    // Several of these are accepted by the C library's own conversion, in whole or in part, such
    // as "inf", "0x10" and the 3.7 of "3.7x".
    for (const char* bad : {"", "abc", "1,5", "3.7x", "--1", "1e", "inf", "nan", "0x10"})
        EXPECT_THROW(parse_real(bad), EConvertError) << bad;
    for (const char* bad : {"", "1.0", "12a", "99999999999"}) EXPECT_THROW(parse_integer(bad), EConvertError) << bad;
    try {
        parse_integer("x1");
        // Reached only when nothing was thrown.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
        EXPECT_STREQ(e.class_name(), "EConvertError");
    }
}

TEST(NumberText, SciRoundTripKeepsValue) {
    // Fifteen significant digits cut 1/3 short, so the tolerance is relative to the value rather
    // than exact.
    for (long double v : {3.72L, -0.15L, 1.0L / 3, 6.02e23L, -1e-10L})
        EXPECT_NEAR(static_cast<double>(parse_real(format_sci23(v))), static_cast<double>(v),
                    std::abs(static_cast<double>(v)) * 1e-14);
}
