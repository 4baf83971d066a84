/*
 * Drives the shell through the main window's menu actions, palette and tool buttons, then reads
 * the result back from the plotter, the event list and the piano roll. Each test starts with the
 * window that the fixture opened and an empty container of vectors. An action or a compose call is
 * the cause, and the view's own accessors give the effect. Effects that arrive through the event
 * loop are awaited with a time limit, the others are checked at once.
 */
#include "Window_Fixture.h"

#include "Event_List_Window.h"
#include "Piano_Roll_Form.h"
#include "Vector_Plotter.h"
#include "Windows.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QTableView>

namespace {

class Views_Test : public Window_Test {
protected:
    std::string example(const char* name) const {
        // The folder macro is joined directly to "Examples/", so it has to end in a separator.
        return std::string(VELUTONE_PROGRAM_DIR) + "Examples/" + name;
    }
    int selected_row() {
        const auto rows = windows->event_list().table().selectionModel()->selectedRows();
        // Without a selection the answer is -1, which lets the waiting conditions below compare
        // rows without a special case.
        return rows.isEmpty() ? -1 : rows.front().row();
    }
};

TEST_F(Views_Test, ViewItemsShowTheWindowsAndClosingOneUnchecksItsItem) {
    struct {
        const char* item;
        // The lambdas spell out QWidget& because a deduced return type would drop the reference
        // and try to copy the window.
        std::function<QWidget&()> window;
    } views[] = {
        {"Plotter1", [this]() -> QWidget& { return windows->plotter(); }},
        {"MIDIMessages1", [this]() -> QWidget& { return windows->event_list(); }},
        {"Pianoroll1", [this]() -> QWidget& { return windows->piano_roll(); }},
    };
    for (auto& view : views) {
        QAction* item = main->action(view.item);
        ASSERT_TRUE(item && item->isEnabled() && item->isCheckable()) << view.item;
        item->trigger();
        EXPECT_TRUE(item->isChecked()) << view.item;
        EXPECT_TRUE(view.window().isVisible()) << view.item;
        view.window().close();
        // The uncheck after a close may come later through the event loop, so it gets up to two
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !item->isChecked(); }, 2000)) << view.item;
        item->trigger();
        EXPECT_TRUE(view.window().isVisible()) << view.item;
        item->trigger();
        EXPECT_FALSE(view.window().isVisible()) << view.item;
    }
}

TEST_F(Views_Test, PlotChecksThePlotterAndANewPieceClearsAndHidesIt) {
    TVector* noise = click_palette("Fibonacci numbers");
    ASSERT_TRUE(noise);
    main->vector_view().select_all();
    main->action("Plot2")->trigger();
    EXPECT_TRUE(windows->plotter().isVisible());
    EXPECT_EQ(windows->plotter().plot_list().count(), 1);
    EXPECT_TRUE(main->action("Plotter1")->isChecked());

    // Deleting a plotted vector takes it off the plot first.
    TVector* second = click_palette("Fibonacci numbers");
    // Both vectors are selected now, and the one already plotted must not appear twice: two plots,
    // not three.
    main->vector_view().select_all();
    main->action("Plot2")->trigger();
    ASSERT_EQ(windows->plotter().plot_list().count(), 2);
    main->workspace().vector_list().delete_vector(second->get_name());
    EXPECT_EQ(windows->plotter().plot_list().count(), 1);

    ui.answers.push_back(TAnswer::no);
    main->new_piece();
    EXPECT_FALSE(windows->plotter().isVisible());
    EXPECT_TRUE(windows->plotter().plot_list().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->action("Plotter1")->isChecked(); }, 2000));
}

TEST_F(Views_Test, ComposingFeedsTheRollAndTheListAndTheTonicaReachesTheRoll) {
    ASSERT_TRUE(main->workspace().load_project(example("Henon harp.vlt")));
    main->action("MIDIMessages1")->trigger();
    main->action("Pianoroll1")->trigger();
    main->workspace().set_regenerate();
    ASSERT_TRUE(main->workspace().compose());

    TWorkspace& ws = main->workspace();
    // The list shows at most 32768 rows, so a longer piece is compared with that limit.
    EXPECT_EQ(windows->event_list().row_count(), std::min(32768, main->workspace().events().count()));
    TPiano_Roll_Form& roll = windows->piano_roll();
    for (int c = 1; c <= 16; ++c) {
        const TMIDI_Channel& channel = main->workspace().composition().channel(c);
        EXPECT_EQ(roll.legend_name(c), channel.has_notes() ? channel.channel_name() : "") << c;
    }
    const int tonica = ws.controls().tonica_selection;
    EXPECT_EQ(roll.tonica(), tonica);
    EXPECT_EQ(roll.tonica_name(), ws.controls().tonicas[static_cast<size_t>(tonica)]);

    main->workspace().select_scale_by_name("Major", "d");
    EXPECT_EQ(roll.tonica(), 2);
    EXPECT_EQ(roll.tonica_name(), "d");
}

TEST_F(Views_Test, WhilePlayingTheRollLineAndTheListHighlightFollow) {
    ASSERT_TRUE(main->workspace().load_project(example("Henon harp.vlt")));
    main->action("MIDIMessages1")->trigger();
    main->action("Pianoroll1")->trigger();
    TPiano_Roll_Form& roll = windows->piano_roll();
    main->tool_button("Play_Play_Button")->click();
    ASSERT_TRUE(main->workspace().playing()) << (ui.messages.empty() ? "" : ui.messages.back());
    // First both followers must have left their starting positions. With no row selected
    // selected_row gives -1, which cannot pass the test for more than 10.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return roll.line_x() > roll_margin + 2 && selected_row() > 10; }, 10000));
    const int x = roll.line_x(), row = selected_row();
    // Passing the remembered positions shows that line and highlight keep moving, not that they
    // jumped once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return roll.line_x() > x && selected_row() > row; }, 10000));
    main->tool_button("Play_Stop_Button")->click();
}

} // namespace
