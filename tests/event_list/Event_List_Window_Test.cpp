/*
 * Checks the window that lists a container's MIDI events, using a real table widget. Every test
 * fills the container, shows the window and reads the result back through the table's model or
 * selection. What the window sends to the rest of the program lands in a recording user interface,
 * which the tests query afterwards.
 */
#include "Event_List_Window.h"
#include "Test_Application.h"
#include "MIDI_Container.h"
#include "User_Interface.h"
#include "Window_Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class Event_List_Test : public ::testing::Test {
protected:
    QString cell(int row, int column) { return window.table().model()->index(row, column).data().toString(); }
    // Counts the recorded messages instead of looking for one, so a notice sent twice fails as
    // well.
    int posted(int message) const {
        return static_cast<int>(
            std::count_if(ui.posted.begin(), ui.posted.end(),
                          [&](const TPosted_Message& m) { return m.message == message; }));
    }
    // Adds two events per note, so fill(3) makes 6 rows. Channels cycle through 1 to 16 and
    // pitches through 60 to 71.
    void fill(int notes) {
        for (int i = 0; i < notes; ++i) {
            events.insert_after_equals(std::make_unique<TNote_On>(i, 1 + i % 16, 60 + i % 12, 96));
            events.insert_after_equals(std::make_unique<TNote_Off>(i + 1, 1 + i % 16, 60 + i % 12));
        }
    }

    // Members are built in this order and destroyed in reverse: the application exists before the
    // window, and the window goes before the container it was built on.
    QApplication& app = test_application();
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TMIDI_Container events;
    TEvent_List_Window window{events};
};

TEST_F(Event_List_Test, SixColumnsForAMiddleCAndACopyrightNotice) {
    events.insert_after_equals(std::make_unique<TNote_On>(0, 1, 60, 96));
    // Inserted second but expected in row 0: at equal times this call puts the event ahead of the
    // note.
    events.insert_before_equals(std::make_unique<TMeta_Text_Event>(0, 1, meta_copyright, "(c) Ann"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.row_count(), 2);

    const char* headers[] = {"Time", "Channel", "Event", "Byte 1", "Byte 2", "Text"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(window.table().model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    // In the notice's row, 7 is the length of "(c) Ann". In the note's row, 144 is note-on for
    // channel 1.
    const char* copyright[] = {"0", "1", "255", "2", "7", "(c) Ann"};
    const char* middle_c[] = {"0", "1", "144", "c5", "96", ""};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(cell(0, c), copyright[c]) << c;
        EXPECT_EQ(cell(1, c), middle_c[c]) << c;
    }
    EXPECT_TRUE(window.note_text().isEmpty());
    EXPECT_EQ(window.progress().value(), 0);
    EXPECT_FALSE(events.changed());
}

TEST_F(Event_List_Test, RefillsOnlyAfterTheListChanged) {
    fill(3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.row_count(), 6);
    events.clear_events();
    window.fill_view(); // nothing was inserted since: the rows stay, and read as empty
    EXPECT_EQ(window.row_count(), 6);
    EXPECT_EQ(cell(0, 0), "");
    // An insertion makes the next fill count again, so one note gives 2 rows in place of 6.
    fill(1);
    window.fill_view();
    EXPECT_EQ(window.row_count(), 2);
}

TEST_F(Event_List_Test, AHundredThousandEventsShowTheFirstRowsWithANote) {
    fill(50000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.row_count(), 32768);
    EXPECT_EQ(window.note_text().toStdString(),
              "The list shows the first 32768 of 100000 events; they all play and go into MIDI files.");

    // Following the player: rows past the shown ones change nothing, others are selected and in view.
    window.show_event(30000);
    EXPECT_TRUE(window.table().selectionModel()->isRowSelected(30000, {}));
    // rowAt gives -1 where no row lies, so a bottom of -1 also counts as row 30000 being in view.
    const int top = window.table().rowAt(0),
              bottom = window.table().rowAt(window.table().viewport()->height() - 1);
    EXPECT_LE(top, 30000);
    EXPECT_TRUE(bottom >= 30000 || bottom == -1);
    // Row 40000 lies past the last shown row, 32767, so the selection stays where it was.
    window.show_event(40000);
    EXPECT_TRUE(window.table().selectionModel()->isRowSelected(30000, {}));
    EXPECT_EQ(cell(32767, 0), QString::number(events.event_at(32767)->time()));
}

TEST_F(Event_List_Test, HidingTellsTheMainWindowAndAHiddenListIsNotFollowed) {
    fill(2);
    window.show();
    window.hide();
    EXPECT_EQ(posted(msg_event_list_hidden), 1);
    window.show_event(1);
    EXPECT_FALSE(window.table().selectionModel()->isRowSelected(1, {}));
}

} // namespace
