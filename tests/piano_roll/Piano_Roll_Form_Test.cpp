/*
 * Shows a real piano roll over three notes and checks its legend, pixels, position line, hover
 * hints and hide message. The fixture fills an event list and a single provenance record, and the
 * form is bound to both. Tests that need pixels or bars show the window, wait until it is exposed,
 * then grab the drawing area as an image. Posted messages are counted in the recording user
 * interface.
 */
#include "Colors.h"
#include "Test_Application.h"
#include "MIDI_Container.h"
#include "Note_Provenance.h"
#include "Piano_Roll_Form.h"
#include "User_Interface.h"
#include "Window_Messages.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// qRgb sets alpha to 255, which matches what pixel() returns for an RGB32 image, so the two can be
// compared directly.
QRgb rgb(TColor c) {
    return qRgb(color_red(c), color_green(c), color_blue(c));
}

class Piano_Roll_Test : public ::testing::Test {
protected:
    // The body runs after every member is built, so the form already holds its references while
    // events and record are still being filled.
    Piano_Roll_Test() {
        add(0, 40, 60, 1);
        add(40, 80, 72, 3);
        add(80, 160, 48, 1);
        TNote_Provenance p;
        p.channel = 3;
        p.channel_name = "Bells";
        p.pitch_vector = "Henon";
        p.element = 7;
        p.raw_value = 0.25L;
        p.note_name = "c6";
        p.velocity = 96;
        p.duration_vector = "Lorenz";
        // The record is keyed by the event's address, so only the note of pitch 72 has a
        // provenance. No onset source is set, which the hint later reports as a fixed value.
        record.add(second_note, p);
        roll.set_legend_name(1, "Piano");
        roll.set_legend_name(3, "Bells");
        roll.resize(600, 300);
    }
    void add(std::int32_t on, std::int32_t off, int pitch, int channel) {
        auto event = std::make_unique<TNote_On>(on, channel, pitch, 96);
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards
        // while the event itself stays at the same address.
        if (pitch == 72) second_note = event.get();
        events.insert_after_equals(std::move(event));
        events.insert_after_equals(std::make_unique<TNote_Off>(off, channel, pitch));
    }
    int posted(int message) const {
        return static_cast<int>(
            std::count_if(ui.posted.begin(), ui.posted.end(),
                          [&](const TPosted_Message& m) { return m.message == message; }));
    }
    // Grabbing paints the widget at once, so bars() read afterwards belongs to a finished drawing.
    QImage shown() { return roll.roll_area().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Declaration order matters here: the application must exist before any widget, and the list
    // and record must outlive the form, which is declared last and so destroyed first.
    QApplication& app = test_application();
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TMIDI_Container events;
    TGeneration_Record record;
    const TMIDI_Event* second_note = nullptr;
    TPiano_Roll_Form roll{events, &record};
};

TEST_F(Piano_Roll_Test, LegendNamesTheChannelsWithMusicInTheirColours) {
    roll.repaint_roll();
    ASSERT_EQ(roll.legend().count(), 2);
    EXPECT_EQ(roll.legend().item(0)->text(), "Piano");
    EXPECT_EQ(roll.legend().item(1)->text(), "Bells");
    const QImage icon = roll.legend().item(1)->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(icon.pixel(8, 8), rgb(color_palette().basic_color(3)));
    // An empty name takes the channel out of the legend although its notes are still in the list.
    roll.set_legend_name(1, "");
    roll.repaint_roll();
    EXPECT_EQ(roll.legend().count(), 1);
}

TEST_F(Piano_Roll_Test, DrawsBandsMarginAndABarPerNote) {
    roll.set_roll_tonica(2, "d");
    roll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&roll));
    const QImage picture = shown();
    const int h = picture.height();
    EXPECT_EQ(picture.pixel(38, h / 2), qRgb(0, 0, 0));
    ASSERT_EQ(roll.bars().size(), 3u);
    for (const TNote_Bar& bar : roll.bars())
        EXPECT_EQ(picture.pixel((bar.x0 + bar.x1) / 2, bar.y), rgb(color_palette().basic_color(bar.channel)));
    // Below the tonica's first band (notes under d0) the area stays white; the band of d0 is teal.
    const int d0 = roll_map(128 - 2, 0, h, 0, 127);
    EXPECT_EQ(picture.pixel(20, d0 - 2), qRgb(0, 128, 128));
    EXPECT_EQ(picture.pixel(20, std::min(h - 1, d0 + 1)), qRgb(255, 255, 255));
}

TEST_F(Piano_Roll_Test, PositionLineInvertsWhatIsUnderIt) {
    roll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&roll));
    const QImage before = shown();
    roll.show_position(80);
    const int x = roll.line_x();
    // The last event is at 160, so time 80 falls halfway between the margin and the right edge.
    EXPECT_EQ(x, roll_position_x(80, roll.roll_area().width(), 160));
    const QImage after = shown();
    for (int y : {0, after.height() / 2, after.height() - 1})
        EXPECT_EQ(after.pixel(x, y) & 0xFFFFFF, ~before.pixel(x, y) & 0xFFFFFF) << y;
    EXPECT_EQ(after.pixel(x + 1, 5), before.pixel(x + 1, 5));

    // Moving on leaves the old place as it was.
    roll.show_position(120);
    const QImage moved = shown();
    EXPECT_EQ(moved.pixel(x, 5), before.pixel(x, 5));
    EXPECT_NE(roll.line_x(), x);
}

TEST_F(Piano_Roll_Test, HoveringANoteTellsWhereItCameFrom) {
    roll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&roll));
    shown();
    const TNote_Bar* bells = nullptr;
    const TNote_Bar* piano = nullptr;
    for (const TNote_Bar& bar : roll.bars()) {
        if (bar.channel == 3)
            bells = &bar;
        else if (!piano)
            piano = &bar;
    }
    ASSERT_TRUE(bells && piano);
    const QString hint = roll.note_hint_at((bells->x0 + bells->x1) / 2, bells->y);
    EXPECT_TRUE(hint.contains("Channel 3 (Bells): c6, velocity 96")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("\"Henon\" (Y), element 7 = 0.25")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("Duration from \"Lorenz\", onset from fixed value")) << hint.toStdString();
    // A note without a record still names itself; away from the bars nothing shows.
    EXPECT_EQ(roll.note_hint_at(piano->x0 + 1, piano->y).toStdString(), "Channel 1: c5, velocity 96");
    EXPECT_TRUE(roll.note_hint_at(5, 5).isEmpty());
}

TEST_F(Piano_Roll_Test, HidingTellsTheMainWindow) {
    roll.show();
    roll.hide();
    EXPECT_EQ(posted(msg_piano_roll_hidden), 1);
}

} // namespace
