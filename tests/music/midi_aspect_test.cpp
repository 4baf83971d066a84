/*
 * Checks how numbers are fitted to the MIDI range and how an aspect holds its settings. The first
 * two tests take the rounding helpers alone. The rest drive a TMIDI_Aspect by configure,
 * set_vector, write_aspect and read_aspect, and look at the settings or the text that comes out.
 * The state shared between aspects and vectors is the use count in each vector: binding raises it,
 * and unbinding or binding another vector lowers it again. The tests that bind a vector therefore
 * leave the aspect unbound at their end.
 */
#include "MIDI_Aspect.h"

#include "Exceptions.h"
#include "Literal_Vector.h"
#include "Vector_Container.h"

#include <gtest/gtest.h>

namespace {

// The second argument is the width of the target range, not its upper end: 36 with 60 reaches up
// to 96. A value is placed by its share of vmin to vmax, so 5 in 0 to 10 over a width of 4 from 10
// gives 10 + 4 * 0.5 = 12. When vmin equals vmax there is no share to compute, and the result is
// the low end whatever x is, as with 7 in 2 to 2, which gives 36.
TEST(Rescale_Value, StretchesTheVectorRangeWithHalvesToEven) {
    struct TCase {
        int lo, range;
        long double x, vmin, vmax;
        int result;
    };
    const TCase cases[] = {
        {36, 60, 0, 0, 1, 36},          {36, 60, 1, 0, 1, 96},   {36, 60, 0.5L, 0, 1, 66},
        {36, 60, 0.3L, 0.3L, 0.3L, 36}, {36, 60, 7, 2, 2, 36},   {0, 5, 0.5L, 0, 1, 2}, // 2.5 gives 2
        {0, 7, 0.5L, 0, 1, 4},                                                          // 3.5 gives 4
        {10, 4, 5, 0, 10, 12},          {-1, 10, -5, -5, 5, -1}, {0, 3, 2, 0, 4, 2},    // 1.5 gives 2
    };
    for (const auto& c : cases)
        EXPECT_EQ(rescale_value(c.lo, c.range, c.x, c.vmin, c.vmax), c.result)
            << c.lo << " " << c.range << " " << static_cast<double>(c.x);
}

TEST(Clamp_Value, LimitsThenRoundsHalvesToEven) {
    // The pairs 64.5 and 65.5 tell rounding to even from rounding up: they give 64 and 66, where
    // rounding up would give 65 and 66. The fraction 0.5 goes down to 0 for the same reason.
    const std::pair<long double, int> cases[] = {{-3.7L, 0}, {200, 127}, {64.5L, 64},   {65.5L, 66},
                                                 {0, 0},     {127, 127}, {126.6L, 127}, {0.5L, 0}};
    for (const auto& [x, result] : cases)
        EXPECT_EQ(clamp_value(0, 127, x), result) << static_cast<double>(x);
    // A lower limit other than zero: 9 lies under 36 and is lifted to it.
    EXPECT_EQ(clamp_value(36, 96, 9), 36);
}

TEST(MIDI_Aspect, StartsAsTheNewAspect) {
    TMIDI_Aspect aspect;
    TAspect_Settings s = aspect.settings();
    EXPECT_EQ(s.kind, aspect_notes);
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, 127);
    EXPECT_EQ(s.default_value, 64);
    EXPECT_FALSE(s.rescale);
    EXPECT_EQ(s.dimension, 1);
    EXPECT_EQ(aspect.allowed_low(), 0);
    EXPECT_EQ(aspect.allowed_high(), 127);
    EXPECT_EQ(aspect.vector(), nullptr);
    EXPECT_EQ(aspect.limit_count(), 0);
}

// Outside the time kind, a range is kept if its minimum lies below its maximum and both lie in the
// allowed 0 to 127. Otherwise both ends are replaced together: -1 to 60 becomes 0 to 127, not 0 to
// 60. Equal ends count as invalid too. The time kind keeps what it is given, even the inverted 9
// to 3.
TEST(MIDI_Aspect, ConfigureReplacesAnInvalidRangeExceptForTime) {
    struct TCase {
        int kind, minimum, maximum, expected_minimum, expected_maximum;
    };
    const TCase cases[] = {
        {aspect_speed, 10, 10, 0, 127},  {aspect_speed, 20, 10, 0, 127},    {aspect_notes, -1, 60, 0, 127},
        {aspect_notes, 36, 128, 0, 127}, {aspect_notes, 36, 96, 36, 96},    {aspect_duration, 0, 127, 0, 127},
        {aspect_time, -1, -1, -1, -1},   {aspect_time, 64, 5000, 64, 5000}, {aspect_time, 9, 3, 9, 3},
    };
    for (const auto& c : cases) {
        // A new aspect for each case, so that a range left by the case before cannot pass for the
        // result.
        TMIDI_Aspect aspect;
        aspect.configure(c.kind, c.minimum, c.maximum, 50, true, 2);
        TAspect_Settings s = aspect.settings();
        EXPECT_EQ(s.minimum, c.expected_minimum) << c.kind << ": " << c.minimum << ".." << c.maximum;
        EXPECT_EQ(s.maximum, c.expected_maximum) << c.kind << ": " << c.minimum << ".." << c.maximum;
        // Replacing the range does not reject the call: the other settings are stored as given.
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.default_value, 50);
        EXPECT_TRUE(s.rescale);
        EXPECT_EQ(s.dimension, 2);
    }
}

TEST(MIDI_Aspect, ConfigureValidatesAgainstTheAllowedRange) {
    TMIDI_Aspect aspect;
    // Has to come before configure, which checks against the allowed range in force when it is
    // called. The range 5 to 15 starts too low and becomes the whole 10 to 20; it is not cut to 10
    // to 15.
    aspect.set_allowed(10, 20);
    aspect.configure(aspect_speed, 5, 15, 0, false, 1);
    EXPECT_EQ(aspect.minimum(), 10);
    EXPECT_EQ(aspect.maximum(), 20);
    aspect.configure(aspect_speed, 11, 19, 0, false, 1);
    EXPECT_EQ(aspect.minimum(), 11);
    EXPECT_EQ(aspect.maximum(), 19);
}

TEST(MIDI_Aspect, BindingMovesTheUseCountAndTakesTheVectorsDimension) {
    TLiteral_Vector first("first", {1, 2}), second("second", {3});
    // The first vector is switched to x so that it differs from the second, which is left at y.
    // The change of the aspect's dimension then shows that it was taken from the vector.
    first.enable_dimension(dimension_x);
    first.set_dimension(dimension_x);
    TMIDI_Aspect aspect;
    aspect.set_vector(&first);
    EXPECT_EQ(first.get_use_count(), 1);
    EXPECT_EQ(aspect.dimension(), dimension_x);
    aspect.set_vector(&second);
    EXPECT_EQ(first.get_use_count(), 0);
    EXPECT_EQ(second.get_use_count(), 1);
    EXPECT_EQ(aspect.dimension(), dimension_y);
    // Null unbinds: the count is given back, but the dimension stays as the last vector left it.
    aspect.set_vector(nullptr);
    EXPECT_EQ(second.get_use_count(), 0);
    EXPECT_EQ(aspect.dimension(), dimension_y);
}

// An unbound aspect writes no Vector line, and one without limits no Limits line. Keys are padded
// to 13 columns before the equals sign. The Limits line starts with the number of limits, so 2, 4
// and 8 are written as "3 2 4 8", with a space after each number.
TEST(MIDI_Aspect, WritesTheBlockWithAlignedKeys) {
    TLiteral_Vector vector("Fib 2", {1});
    TMIDI_Aspect time;
    time.configure(aspect_time, -1, -1, 1, true, 1);
    TText_Writer file;
    time.write_aspect(file);
    EXPECT_EQ(file.text(), "Minimum      = -1\r\n"
                           "Maximum      = -1\r\n"
                           "Default      = 1\r\n"
                           "Dimension    = 1\r\n"
                           "Rescale      = On\r\n"
                           "[End Aspect]\r\n");

    TMIDI_Aspect duration;
    duration.configure(aspect_duration, 1, 32, 4, false, 0);
    duration.set_vector(&vector);
    // Set after the binding, because set_vector overwrites the dimension with the vector's own.
    duration.set_dimension(2);
    duration.set_limits({2, 4, 8});
    TText_Writer second;
    duration.write_aspect(second);
    EXPECT_EQ(second.text(), "Vector       = Fib 2\r\n"
                             "Minimum      = 1\r\n"
                             "Maximum      = 32\r\n"
                             "Default      = 4\r\n"
                             "Dimension    = 2\r\n"
                             "Rescale      = Off\r\n"
                             "Limits       = 3 2 4 8 \r\n"
                             "[End Aspect]\r\n");
    duration.set_vector(nullptr);
}

TEST(MIDI_Aspect, ReadsTheBlockBackAsStored) {
    TVector_Container vectors;
    TVector* fib =
        vectors.add_vector(std::make_unique<TLiteral_Vector>("Fib", std::vector<long double>{1, 1, 2}));
    // The text departs from the written form on purpose: a blank line, indentation, an equals sign
    // without spaces, an unknown key and "fib" for the vector "Fib". None of these stops the
    // reading. The lower-case "on" leaves rescaling off, since the written form is "On".
    TText_Reader file = TText_Reader::from_text("\n  Vector = fib\n"
                                                "Minimum      = 200\n"
                                                "Maximum=-7\n"
                                                "Default      = 300\n"
                                                "Dimension    = 2\n"
                                                "Rescale      = on\n"
                                                "Colour = 5\n"
                                                "Limits       = 3 2 4 8 \n"
                                                "[End Aspect]\n"
                                                "Minimum = 1\n");
    TMIDI_Aspect aspect;
    // These settings differ from the ones in the text, so a line that was not stored would show.
    // Rescaling in particular starts as true and must end as false.
    aspect.configure(aspect_notes, 36, 96, 64, true, 1);
    aspect.read_aspect(file, vectors);
    EXPECT_EQ(aspect.vector(), fib);
    EXPECT_EQ(fib->get_use_count(), 1);
    // Stored as read, without validation.
    EXPECT_EQ(aspect.minimum(), 200);
    EXPECT_EQ(aspect.maximum(), -7);
    EXPECT_EQ(aspect.default_value(), 300);
    EXPECT_EQ(aspect.dimension(), 2);
    EXPECT_FALSE(aspect.rescale());
    EXPECT_EQ(aspect.limits(), (std::vector<std::uint8_t>{2, 4, 8}));
    // Reading stopped at the end of the block.
    EXPECT_EQ(file.read_line(), "Minimum = 1");
    aspect.set_vector(nullptr);
}

TEST(MIDI_Aspect, WrittenBlockReadsBackTheSame) {
    TVector_Container vectors;
    TVector* noise = vectors.add_vector(std::make_unique<TLiteral_Vector>("Noise", series(5)));
    TMIDI_Aspect aspect;
    aspect.configure(aspect_duration, 2, 16, 8, false, 1);
    aspect.set_vector(noise);
    // 255 is the largest limit that fits the byte in which limits are stored.
    aspect.set_limits({1, 2, 255});
    TText_Writer file;
    aspect.write_aspect(file);

    TMIDI_Aspect copy;
    TText_Reader reader = TText_Reader::from_text(file.text());
    // The copy looks the vector up by name in the same container, so both aspects are bound to one
    // vector and its count becomes 2.
    copy.read_aspect(reader, vectors);
    TText_Writer again;
    copy.write_aspect(again);
    EXPECT_EQ(again.text(), file.text());
    EXPECT_EQ(noise->get_use_count(), 2);
    aspect.set_vector(nullptr);
    copy.set_vector(nullptr);
    EXPECT_EQ(noise->get_use_count(), 0);
}

// A name that is not in the container is no error: the aspect stays unbound and the lines after it
// are still read.
TEST(MIDI_Aspect, AnUnknownVectorLeavesTheAspectUnbound) {
    TVector_Container vectors;
    TText_Reader file = TText_Reader::from_text("Vector = gone\r\nMinimum = 3\r\n[End Aspect]\r\n");
    TMIDI_Aspect aspect;
    aspect.read_aspect(file, vectors);
    EXPECT_EQ(aspect.vector(), nullptr);
    EXPECT_EQ(aspect.minimum(), 3);
}

TEST(MIDI_Aspect, RereadingTheSameBindingCountsItOnce) {
    TVector_Container vectors;
    TVector* v = vectors.add_vector(std::make_unique<TLiteral_Vector>("v", series(3)));
    TMIDI_Aspect aspect;
    aspect.set_vector(v);
    // The aspect is already bound to v when this block names it again, so the old binding must be
    // released or left alone for the count to stay at 1. The second block names an unknown vector,
    // which releases v.
    TText_Reader file = TText_Reader::from_text("Vector = v\r\n[End Aspect]\r\n");
    aspect.read_aspect(file, vectors);
    EXPECT_EQ(v->get_use_count(), 1);
    TText_Reader unbound = TText_Reader::from_text("Vector = w\r\n[End Aspect]\r\n");
    aspect.read_aspect(unbound, vectors);
    EXPECT_EQ(v->get_use_count(), 0);
    EXPECT_EQ(aspect.vector(), nullptr);
}

TEST(MIDI_Aspect, MalformedNumbersEndTheReading) {
    struct TCase {
        const char* line;
        bool range_error;
    };
    // Text that is no integer gives EConvertError, an integer outside its range ERangeError. A
    // limit count of 0 or 256 is out of range, as is a limit of 300 or -1. "3 4 8" promises three
    // limits but holds two, so the third is read from nothing and fails as a conversion.
    const TCase cases[] = {
        {"Minimum = ten", false},  {"Dimension = 256", true},  {"Limits = 0", true},
        {"Limits = 256 1", true},  {"Limits = 2 4 300", true}, {"Limits = 2 4 -1", true},
        {"Limits = 3 4 8", false}, {"Limits = 1 x", false},
    };
    for (const auto& c : cases) {
        TVector_Container vectors;
        TText_Reader file = TText_Reader::from_text(std::string(c.line) + "\r\n[End Aspect]\r\n");
        TMIDI_Aspect aspect;
        if (c.range_error)
            EXPECT_THROW(aspect.read_aspect(file, vectors), ERangeError) << c.line;
        else
            EXPECT_THROW(aspect.read_aspect(file, vectors), EConvertError) << c.line;
    }
}

TEST(MIDI_Aspect, AFailedReadKeepsTheUseCounts) {
    TVector_Container vectors;
    TVector* v = vectors.add_vector(std::make_unique<TLiteral_Vector>("v", series(3)));
    TMIDI_Aspect aspect;
    // The Vector line comes before the bad number, so the name has been read when the error
    // strikes. Neither the binding nor a count may remain, or v would look used with no aspect to
    // release it.
    TText_Reader file = TText_Reader::from_text("Vector = v\r\nMaximum = x\r\n[End Aspect]\r\n");
    EXPECT_THROW(aspect.read_aspect(file, vectors), EConvertError);
    EXPECT_EQ(aspect.vector(), nullptr);
    EXPECT_EQ(v->get_use_count(), 0);
}

} // namespace
