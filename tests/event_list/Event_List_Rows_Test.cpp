/*
 * Checks that the event list stops at 32768 rows and that a note appears only when events are left
 * out: 32768 events give none, 32769 give one.
 */
#include "Event_List_Rows.h"

#include <gtest/gtest.h>

namespace {

TEST(Event_List_Rows, LongListsAreShownUpToTheSixteenBitRowCount) {
    struct {
        int count, rows;
        bool note;
    } cases[] = {
        {0, 0, false}, {1, 1, false}, {32768, 32768, false}, {32769, 32768, true}, {100000, 32768, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(shown_event_rows(c.count), c.rows) << c.count;
        EXPECT_EQ(!event_rows_note(c.count).empty(), c.note) << c.count;
    }
    EXPECT_EQ(event_rows_note(100000),
              "The list shows the first 32768 of 100000 events; they all play and go into MIDI files.");
}

} // namespace
