/*
 * Checks the arithmetic that turns MIDI times and notes into piano roll pixels, without opening a
 * window. Each test builds a small event list or passes plain numbers, and the expected
 * coordinates can be worked out by hand. Note lengths feed the bars, the bars feed the hit test,
 * and the same linear mapping serves bars, position line and octave bands.
 */
#include "MIDI_Container.h"
#include "Roll_Mapping.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A negative off time leaves out the note-off, which gives a note that has no end of its own.
void note(TMIDI_Container& list, std::int32_t on, std::int32_t off, int pitch, int channel = 1,
          int velocity = 96) {
    list.insert_after_equals(std::make_unique<TNote_On>(on, channel, pitch, velocity));
    if (off >= 0) list.insert_after_equals(std::make_unique<TNote_Off>(off, channel, pitch));
}

TEST(Roll_Mapping, MapsWithHalvesToEven) {
    // With lo = 0 the result is v / hi * span + offset: 4 / 320 * 400 + 40 = 45. The cases 1 / 2 =
    // 0.5 and 3 / 2 = 1.5 give 0 and 2, since ties go to the even number.
    struct {
        long double v, lo, span, offset, hi;
        int expected;
    } cases[] = {
        {0, 0, 400, 40, 320, 40}, {4, 0, 400, 40, 320, 45}, {320, 0, 400, 40, 320, 440},
        {1, 0, 1, 0, 2, 0},       {3, 0, 1, 0, 2, 2},       {128 - 60, 0, 256, 0, 127, 137},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roll_map(c.v, c.lo, c.span, c.offset, c.hi), c.expected) << static_cast<double>(c.v);
}

TEST(Roll_Mapping, ANoteEndsAtTheFirstLaterEventWithItsNoteAndNoVelocity) {
    TMIDI_Container list;
    note(list, 0, -1, 60); // ended by channel 2's note-off of the same note
    note(list, 2, 10, 60, 2);
    note(list, 3, 7, 64);
    note(list, 5, -1, 67); // never ended
    ASSERT_EQ(list.event_at(0)->time(), 0);
    // The note-on at time 2 has the same pitch but a velocity, so it does not end the first note;
    // the note-off at 10 does, whatever its channel.
    EXPECT_EQ(note_length(list, 0), 10);
    for (int i = 0; i < list.count(); ++i) {
        const TMIDI_Event* e = list.event_at(i);
        if (e->kind() != midi_note_on) continue;
        if (e->data1() == 64) {
            EXPECT_EQ(note_length(list, i), 4);
        } else if (e->data1() == 67) {
            EXPECT_EQ(note_length(list, i), 0);
        }
    }
    // An index one past the end is allowed and yields length 0.
    EXPECT_EQ(note_length(list, list.count()), 0);
}

TEST(Roll_Mapping, BarsSpanTheirNotesAfterTheMargin) {
    // L = 320 and W = 440: a note from 0 to 4 runs from 40 to 44 (45 shortened by one).
    TMIDI_Container list;
    note(list, 0, 4, 60);
    note(list, 100, -1, 72, 3);     // no end: a dot
    note(list, 200, 201, 50, 1, 0); // velocity 0 is silent and not drawn
    // This last event sets the length of the time axis to 320; its channel gets no bar.
    list.insert_after_equals(std::make_unique<TNote_Off>(320, 5, 1));
    const auto bars = note_bars(list, 440, 256);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].x0, 40);
    EXPECT_EQ(bars[0].x1, 44);
    EXPECT_EQ(bars[0].y, 137);
    EXPECT_EQ(bars[0].channel, 1);
    EXPECT_EQ(bars[0].event, 0);
    // 100 / 320 * 400 + 40 = 165, and without an end the bar starts and stops in the same column.
    EXPECT_EQ(bars[1].x0, 165);
    EXPECT_EQ(bars[1].x1, 165);
    EXPECT_EQ(bars[1].channel, 3);

    EXPECT_EQ(bar_at(bars, 42, 138, roll_pen_width(256)), 0);
    EXPECT_EQ(bars[1].y, 113);
    // Bar 1 lies at y = 113, so a point two rows lower still hits with a pen width of 2. The next
    // probe has the height of bar 0 but lies far right of its end at 44.
    EXPECT_EQ(bar_at(bars, 165, 115, 2), 1);
    EXPECT_EQ(bar_at(bars, 100, 137, 2), -1);
    EXPECT_EQ(roll_position_x(160, 440, 320), 240);
}

TEST(Roll_Mapping, AListThatEndsAtTimeZeroHasNoTimeAxis) {
    TMIDI_Container list;
    // An end time of 0 would be the divisor of the mapping, so there are no bars and the position
    // stays at the margin.
    note(list, 0, 0, 60);
    EXPECT_TRUE(note_bars(list, 440, 256).empty());
    EXPECT_EQ(roll_position_x(0, 440, 0), roll_margin);
    EXPECT_EQ(roll_position_x(0, 440, -1), roll_margin);
}

TEST(Roll_Mapping, OctaveBandsStartAtTheTonica) {
    const auto bands = octave_bands(2, "d", 254);
    ASSERT_EQ(bands.size(), 11u); // notes 2, 14, ..., 122
    EXPECT_EQ(bands[0].label, "d0");
    EXPECT_EQ(bands[10].label, "d10");
    EXPECT_EQ(bands[0].y1, 252); // (128 - 2) / 127 * 254
    // The upper edge belongs to the next tonica, note 14: (128 - 14) / 127 * 254 = 228. Higher
    // notes have smaller y values.
    EXPECT_EQ(bands[0].y2, 228);
    for (size_t b = 1; b < bands.size(); ++b) {
        EXPECT_EQ(bands[b].y1, bands[b - 1].y2);
        EXPECT_EQ(bands[b].band, static_cast<int>(b));
    }
    EXPECT_EQ(octave_bands(0, "c", 127).size(), 11u);
    EXPECT_EQ(roll_pen_width(100), 1);
    EXPECT_EQ(roll_pen_width(300), 2);
}

} // namespace
