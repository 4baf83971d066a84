/*
 * Drives the main window as a user would, through palette clicks, synthetic mouse and drag events,
 * menu actions and keys, and checks the result both in the widgets and in the workspace behind
 * them. Drags go through replaceable run_drag hooks, so a drop is delivered at once without a real
 * pointer. Dialogs are answered by the recording ui, whose files and answers are filled before the
 * action that asks, and played notes end up in the port of service. Several tests close the window
 * and open it again to see what was stored.
 */
#include "Window_Fixture.h"

#include "Data_Vector.h"
#include "Musical_Scale.h"
#include "Quit_Signals.h"
#include "Vector_Kinds.h"
#include "Window_Messages.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <cmath>
#include <csignal>

namespace {

// Sends the events of a drop at the centre of target; true when the target took it.
bool drop_on(QWidget& target, const QMimeData& data) {
    const QPoint centre = target.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    // Qt sends no move or drop to a widget that refused the enter event, so the sequence ends here
    // just as a real drag would.
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &move);
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// button is the one that caused the event and held is the set still down after it. A press
// therefore passes left and left, a move passes none and left, and a release passes left and none.
// A move without held would not look like a drag.
void send_mouse(QWidget& target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), target.mapToGlobal(QPointF(at)), button, held, modifiers);
    QCoreApplication::sendEvent(&target, &event);
}

} // namespace

class Main_Window_Test : public Window_Test {
protected:
    // Presses on the list entry and moves the pointer away with the button held, as a user starts a
    // drag; the drag that starts lands on the aspect button.
    bool drag_to_aspect(TVector* vector, int aspect) {
        TVector_View& view = main->vector_view();
        bool dropped = false;
        // Takes the place of running the drag, which would otherwise wait in its own event loop
        // for a pointer. The drop happens inside one of the moves sent below; dropped keeps its
        // false when no drag starts or the button refuses the data.
        view.run_drag = [&](QDrag* drag) {
            dropped = drop_on(main->aspect_button(aspect), *drag->mimeData());
        };
        QWidget& area = *view.viewport();
        QPoint start = view.visualItemRect(view.item_of(vector)).center();
        send_mouse(area, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The pointer goes 8, 16, 24 and 32 pixels below the press. Against Qt's usual start
        // distance of 10 pixels the first step is still too near and the second is far enough;
        // several steps also resemble a real hand better than one jump.
        for (int step = 1; step <= 4; ++step)
            send_mouse(area, QEvent::MouseMove, start + QPoint(0, 8 * step), Qt::NoButton, Qt::LeftButton);
        send_mouse(area, QEvent::MouseButtonRelease, start + QPoint(0, 32), Qt::LeftButton, Qt::NoButton);
        return dropped;
    }

    // An aspect button's press, a move by (dx, dy) and the release; a drag that starts lands on target.
    void press_move_release(int from, QPoint delta, int target, Qt::KeyboardModifiers modifiers) {
        // A drag of a binding is run by the main window, not by the list, so this is a different
        // hook from the one in drag_to_aspect. It is called only when the move goes far enough;
        // otherwise target is not touched and the gesture ends as a click.
        main->run_drag = [this, target](QDrag* drag) {
            drop_on(main->aspect_button(target), *drag->mimeData());
        };
        TAspect_Button& button = main->aspect_button(from);
        QPoint start(20, 15);
        send_mouse(button, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifiers);
        send_mouse(button, QEvent::MouseMove, start + delta, Qt::NoButton, Qt::LeftButton, modifiers);
        send_mouse(button, QEvent::MouseButtonRelease, start + delta, Qt::LeftButton, Qt::NoButton,
                   modifiers);
    }
};

TEST_F(Main_Window_Test, PaletteClicksNameVectorsUniquelyAndShowThemInTheList) {
    ASSERT_NE(click_palette("White noise (uniform)"), nullptr);
    click_palette("White noise (uniform)");
    click_palette("White noise (uniform)");
    TVector_View& view = main->vector_view();
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(view.item(0)->text(), "White Noise");
    EXPECT_EQ(view.item(1)->text(), "White Noise 1");
    EXPECT_EQ(view.item(2)->text(), "White Noise 2");
    EXPECT_FALSE(view.item(0)->icon().isNull());
    // The size of a new vector comes from the table of kinds, so the test follows that table
    // instead of repeating a number.
    EXPECT_EQ(vectors.find_vector_by_index(0)->get_size(), find_vector_kind("White Noise")->palette_size);
    EXPECT_TRUE(main->workspace().modified());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Main_Window_Test, DragFromTheListInEitherStyleBindsNotesOfChannelOne) {
    TVector* noise = click_palette("White noise (uniform)");
    ASSERT_NE(noise, nullptr);
    main->action("List1")->trigger();
    ASSERT_TRUE(drag_to_aspect(noise, aspect_speed)) << "list style";
    EXPECT_EQ(main->workspace().composition().vector(aspect_speed), noise);
    main->action("LargeIcons1")->trigger();
    ASSERT_EQ(main->workspace().composition().current_channel(), 1);
    EXPECT_EQ(aspect_caption(0), "&Notes");
    // Speed has been bound by now, yet the row of channel 1 still reads None: this column tells
    // about the notes binding alone.
    EXPECT_EQ(row_text(1, 1), "None");

    ASSERT_TRUE(drag_to_aspect(noise, aspect_notes));
    EXPECT_EQ(main->workspace().composition().channel(1).vector(aspect_notes), noise);
    EXPECT_EQ(aspect_caption(0), "(&N) White Noise");
    EXPECT_EQ(row_text(1, 1), "White Noise (Y)");
    // Notes belong to a single channel, so binding them on channel 1 must leave the row of channel
    // 2 as it was.
    EXPECT_EQ(row_text(2, 1), "None");
    EXPECT_TRUE(noise->in_use());
    EXPECT_TRUE(main->workspace().modified());
    EXPECT_TRUE(main->workspace().regenerate());
}

TEST_F(Main_Window_Test, DropOfForeignDataIsRefused) {
    click_palette("White noise (uniform)");
    QMimeData text;
    text.setText("White Noise");
    // Plain text equal to a vector's name is not enough; without the data format of a vector drag
    // the enter event is refused already, and the binding stays null.
    EXPECT_FALSE(drop_on(main->aspect_button(aspect_notes), text));
    EXPECT_EQ(main->workspace().composition().vector(aspect_notes), nullptr);
    EXPECT_EQ(aspect_caption(0), "&Notes");
}

TEST_F(Main_Window_Test, DropBindsWhatTheDragNamesAndRefusesOtherProgramsAndDeletedVectors) {
    TVector* pressed = click_palette("White noise (uniform)");
    TVector* named = click_palette("Fibonacci numbers");
    TVector* deleted = click_palette("Uniform noise");
    const std::string named_name = named->get_name(), deleted_name = deleted->get_name();
    // The last press in the list picked another vector than the drag below names.
    main->vector_view().set_dragged_vector(pressed);
    // Delete2 works on the selection, so the selection is reduced to the one vector that has to
    // go. The other two must survive, since named is still expected to be bound below.
    main->vector_view().clearSelection();
    main->vector_view().item_of(deleted)->setSelected(true);
    main->action("Delete2")->trigger();
    ASSERT_EQ(vectors.find_vector_by_name(deleted_name), nullptr);

    // With an empty process the data stays exactly as drag_data made it, as for a drag within this
    // copy. Otherwise setData replaces the process entry, which makes the same name look as if it
    // came from another running copy.
    auto from_process = [](const std::string& name, const QByteArray& process) {
        auto data = std::unique_ptr<QMimeData>(TVector_View::drag_data(name));
        if (!process.isEmpty()) data->setData("application/x-velutone-process", process);
        return data;
    };
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
        // The vector expected on the aspect after the drop; null also means that the drop itself
        // must be refused.
        TVector* bound;
    };
    Case cases[] = {
        {"another running copy", from_process(named_name, "1"), nullptr},
        {"a deleted vector", from_process(deleted_name, {}), nullptr},
        {"this copy", from_process(named_name, {}), named},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unbinds first, so that whatever is found after the drop was put there by this drop
        // alone.
        main->workspace().bind_vector(aspect_duration, nullptr);
        EXPECT_EQ(drop_on(main->aspect_button(aspect_duration), *c.data), c.bound != nullptr);
        EXPECT_EQ(main->workspace().composition().vector(aspect_duration), c.bound);
    }
}

TEST_F(Main_Window_Test, DraggingABindingMovesItAndCtrlCopiesIt) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool notes_kept;
    };
    for (Case c : {Case{Qt::NoModifier, false}, Case{Qt::ControlModifier, true}}) {
        SCOPED_TRACE(c.notes_kept ? "Ctrl" : "plain");
        TVector* noise = click_palette("Brown noise (Gaussian)");
        ASSERT_TRUE(drag_to_aspect(noise, aspect_notes));
        main->workspace().bind_vector(aspect_duration, nullptr);

        // Six pixels is one more than the farthest move that still counts as a click, so this
        // starts a drag from notes to duration.
        press_move_release(aspect_notes, QPoint(6, 0), aspect_duration, c.modifiers);

        const std::string name = noise->get_name();
        EXPECT_EQ(aspect_caption(1).toStdString(), "(&D) " + name);
        EXPECT_EQ(main->workspace().composition().vector(aspect_duration), noise);
        // Without Ctrl the source loses its binding, and with Ctrl both aspects share the same
        // vector. Comparing the test's outcome with notes_kept covers both directions in one line.
        EXPECT_EQ(main->workspace().composition().vector(aspect_notes) == noise, c.notes_kept);
        EXPECT_EQ(aspect_caption(0).toStdString(), c.notes_kept ? "(&N) " + name : "&Notes");
        EXPECT_EQ(main->vector_view().dragged_vector(), nullptr);
        // Clears both aspects, so the Ctrl round does not find the binding of the plain round and
        // take it for its own.
        main->workspace().bind_vector(aspect_notes, nullptr);
        main->workspace().bind_vector(aspect_duration, nullptr);
    }
}

TEST_F(Main_Window_Test, MovesUpToFivePixelsAreAClickBeyondThatADrag) {
    struct Case {
        QPoint delta;
        bool drags;
    };
    // The limit is on the straight-line distance. (3, 4) is sqrt(9 + 16) = 5 and still a click,
    // while (4, 4) is sqrt(32), about 5.7, and a drag. Adding the two parts would make (3, 4) a 7
    // and a drag; taking the larger part would make (4, 4) a 4 and a click, so these two rows tell
    // the rules apart.
    const Case cases[] = {{{5, 0}, false}, {{3, 4}, false}, {{0, -5}, false},
                          {{6, 0}, true},  {{4, 4}, true},  {{-4, -4}, true}};
    TVector* noise = click_palette("Uniform noise");
    TRecording_Windows& windows = record_windows();
    windows.offered = {TWindow::aspect_editor};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x() << "," << c.delta.y());
        // Each round needs speed bound and time empty, because a drag in the round before has
        // moved the vector from one to the other.
        main->workspace().bind_vector(aspect_speed, noise);
        main->workspace().bind_vector(aspect_time, nullptr);
        windows.opened.clear();
        press_move_release(aspect_speed, c.delta, aspect_time, Qt::NoModifier);
        using Opened = std::vector<std::pair<TWindow, int>>;
        // A click opens the editor for the pressed aspect and leaves the bindings alone. A drag
        // opens nothing, moves the vector, and makes the aspect it was dropped on the current one.
        const Opened expected = c.drags ? Opened{} : Opened{{TWindow::aspect_editor, aspect_speed}};
        EXPECT_EQ(windows.opened, expected);
        EXPECT_EQ(main->workspace().composition().vector(aspect_time) == noise, c.drags);
        EXPECT_EQ(main->workspace().composition().vector(aspect_speed) == noise, !c.drags);
        EXPECT_EQ(main->workspace().composition().current_aspect(), c.drags ? aspect_time : aspect_speed);
    }
}

TEST_F(Main_Window_Test, AspectPopupListsNoneAndEveryVectorAndBinds) {
    TVector* first = click_palette("Uniform noise");
    TVector* second = click_palette("Fibonacci numbers");
    // The caller owns the menu. Entry 0 unbinds, and the vectors follow in the order they were
    // made, so two vectors give three entries.
    std::unique_ptr<QMenu> menu(main->make_aspect_menu(aspect_speed));
    QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "<none>");
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text().toStdString(), first->get_name());
    EXPECT_EQ(items[2]->text().toStdString(), second->get_name());

    items[2]->trigger();
    EXPECT_EQ(main->workspace().composition().vector(aspect_speed), second);
    EXPECT_EQ(aspect_caption(2).toStdString(), "(&S) " + second->get_name());
    // The check marks show the binding at the time the menu is built, so a fresh menu is needed to
    // see the change. reset also deletes the old one, and the actions held in items must not be
    // used after this line.
    menu.reset(main->make_aspect_menu(aspect_speed));
    EXPECT_FALSE(menu->actions()[0]->isChecked());
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    menu->actions()[0]->trigger();
    EXPECT_EQ(main->workspace().composition().vector(aspect_speed), nullptr);
    EXPECT_EQ(aspect_caption(2), "&Speed");
}

TEST_F(Main_Window_Test, AssignToBindsTheSelectedVectorOnlyWithASelection) {
    TVector* noise = click_palette("Uniform noise");
    main->vector_view().clearSelection();
    // A vector exists but none is selected, so the action has nothing to assign and must leave the
    // aspect unbound.
    main->action("Time2")->trigger();
    EXPECT_EQ(main->workspace().composition().vector(aspect_time), nullptr);
    main->vector_view().item(0)->setSelected(true);
    main->action("Time2")->trigger();
    EXPECT_EQ(main->workspace().composition().vector(aspect_time), noise);
    // Assigning from the menu also makes the aspect current, as a drop on its button does.
    EXPECT_EQ(main->workspace().composition().current_aspect(), aspect_time);
    EXPECT_EQ(aspect_caption(3).toStdString(), "(&T) " + noise->get_name());
}

TEST_F(Main_Window_Test, PlayMovesThePositionBarAndStopLeavesPauseDown) {
    TVector* noise = click_palette("Fibonacci numbers");
    ASSERT_TRUE(drag_to_aspect(noise, aspect_notes));
    main->tool_button("Play_Play_Button")->click();
    ASSERT_TRUE(main->workspace().playing()) << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_TRUE(main->tool_button("Play_Play_Button")->isChecked());
    EXPECT_TRUE(main->tool_button("Play_Stop_Button")->isEnabled());
    auto* tracking = main->findChild<QSlider*>("Tracking");
    // The bar moves only while the event loop runs, so the test waits inside it, for at most ten
    // seconds, until the position has passed 2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracking->value() > 2; }, 10000));
    EXPECT_TRUE(tracking->isVisible());
    EXPECT_EQ(tracking->maximum(), main->workspace().events().last_time());
    int notes_on = 0;
    // The upper four bits of a status byte hold the kind of message and the lower four the
    // channel: 0x93 & 0xF0 is 0x90, a note-on for the fourth channel. A note-on with velocity 0
    // means note-off in MIDI, so it is not counted.
    for (const auto& m : service.port(0).messages())
        notes_on += (m.status & 0xF0) == 0x90 && m.data2 > 0;
    EXPECT_GT(notes_on, 0);

    main->tool_button("Play_Stop_Button")->click();
    EXPECT_FALSE(main->workspace().playing());
    EXPECT_FALSE(service.port(0).is_open());
    // Playing has ended and the port is closed as soon as the click returns, but the buttons may
    // follow a little later, so their state is waited for before the other two are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->tool_button("Play_Pause_Button")->isChecked(); }, 2000));
    EXPECT_FALSE(main->tool_button("Play_Stop_Button")->isEnabled());
    EXPECT_FALSE(main->tool_button("Play_Play_Button")->isChecked());
}

TEST_F(Main_Window_Test, SaveReopenAndExportKeepThePieceAndTheCaption) {
    TVector* noise = click_palette("Logistic function");
    ASSERT_TRUE(drag_to_aspect(noise, aspect_notes));
    const std::string name = noise->get_name();
    const std::string project = path("piece.vlt"), midi = path("piece.mid");

    // The name that the next file dialog returns. It is set again before each dialog in this test.
    ui.files = {project};
    main->action("Save2")->trigger();
    EXPECT_EQ(main->windowTitle(), "a Velutone - piece.vlt");
    EXPECT_FALSE(main->workspace().modified());
    ASSERT_TRUE(QFile::exists(QString::fromStdString(project)));

    // Empties the window first, so that everything found after opening must have come from the
    // file and not from the piece still in memory.
    main->action("New1")->trigger();
    EXPECT_EQ(main->windowTitle(), "a Velutone");
    EXPECT_EQ(main->vector_view().count(), 0);
    EXPECT_EQ(aspect_caption(0), "&Notes");

    ui.files = {project};
    main->action("Open2")->trigger();
    ASSERT_EQ(main->vector_view().count(), 1);
    EXPECT_EQ(main->vector_view().item(0)->text().toStdString(), name);
    EXPECT_EQ(row_text(1, 1).toStdString(), name + " (Y)");
    EXPECT_EQ(aspect_caption(0).toStdString(), "(&N) " + name);
    EXPECT_EQ(main->windowTitle(), "a Velutone - piece.vlt");
    EXPECT_FALSE(main->workspace().modified());

    ui.files = {midi};
    // The .mid ending turns Save As into an export. The piece keeps its project name, which is why
    // the title still shows piece.vlt afterwards.
    main->action("SaveAs2")->trigger();
    EXPECT_EQ(main->windowTitle(), "a Velutone - piece.vlt");
    QFile written(QString::fromStdString(midi));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A standard MIDI file begins with these four characters, so this tells an export from a
    // project saved under the wrong name.
    EXPECT_EQ(written.read(4), "MThd");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(Main_Window_Test, RecentFilesFillTheFileMenuMostRecentFirst) {
    EXPECT_FALSE(main->action("Menu_File_Separator")->isVisible());
    click_palette("Uniform noise");
    const std::string first = path("first.vlt"), second = path("second.vlt");
    ui.files = {first};
    main->action("SaveAs2")->trigger();
    ui.files = {second};
    main->action("SaveAs2")->trigger();

    // Two saves under different names give two entries, the later one on top; the third stays
    // hidden because there is nothing to show in it.
    EXPECT_TRUE(main->action("Menu_File_Separator")->isVisible());
    QAction* one = main->action("Menu_File_1");
    QAction* two = main->action("Menu_File_2");
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(one->text(), "second.vlt");
    EXPECT_EQ(one->toolTip().toStdString(), second);
    EXPECT_EQ(two->text(), "first.vlt");
    EXPECT_FALSE(main->action("Menu_File_3")->isVisible());

    // The second entry opens its own file; the list itself stays as it was.
    main->action("New1")->trigger();
    two->trigger();
    EXPECT_EQ(main->windowTitle(), "a Velutone - first.vlt");
    EXPECT_EQ(main->vector_view().count(), 1);
    EXPECT_EQ(one->text(), "second.vlt");

    // Reaches the store when the window closes, and the next window shows it again.
    close_window();
    open_window();
    EXPECT_EQ(main->action("Menu_File_1")->text(), "second.vlt");
    EXPECT_EQ(main->action("Menu_File_2")->text(), "first.vlt");
}

TEST_F(Main_Window_Test, ClosingAModifiedPieceAsksAndCancelKeepsTheWindow) {
    click_palette("Uniform noise");
    ui.answers = {TAnswer::cancel};
    // close returns false when the window refuses the close event, which is how cancel shows here.
    // The window must stay visible, and the piece stays modified, so the next close asks again.
    EXPECT_FALSE(main->close());
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Your file has changed. Do you want to save the changes?");
    EXPECT_TRUE(main->isVisible());
    ui.answers = {TAnswer::no};
    EXPECT_TRUE(main->close());
}

TEST_F(Main_Window_Test, ChannelRowCheckBoxSwitchesThePlayFlag) {
    // Rows count from 0 and channels from 1, so row 2 is channel 3. row_text takes the channel
    // number.
    QTreeWidgetItem* row = main->channel_list().topLevelItem(2);
    row->setCheckState(0, Qt::Unchecked);
    QRect box = main->channel_list().visualItemRect(row);
    // box is the rectangle of the whole row, and the click lands in its middle, not on the check
    // box. That is why the check state is set directly above; the click makes the channel current.
    QTest::mouseClick(main->channel_list().viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(main->workspace().composition().current_channel(), 3);
    EXPECT_FALSE(main->workspace().player().channel_on(3));
    EXPECT_EQ(row_text(3, 2), "No");
    EXPECT_EQ(row_text(4, 2), "Yes");
    // Given straight to the window instead of being posted, so the effect can be checked at once.
    // The first value, 3, is the channel, and both the text and the check box must follow.
    main->handle_posted({msg_channel_all_on, 3, 0});
    EXPECT_EQ(row_text(3, 2), "Yes");
    EXPECT_EQ(row->checkState(0), Qt::Checked);
}

TEST_F(Main_Window_Test, AspectButtonsFollowTheCurrentChannel) {
    TVector* noise = click_palette("Uniform noise");
    ASSERT_TRUE(drag_to_aspect(noise, aspect_notes));
    QTreeWidget& list = main->channel_list();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.topLevelItem(4)).center());
    EXPECT_EQ(main->workspace().composition().current_channel(), 5);
    EXPECT_EQ(aspect_caption(0), "&Notes");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.topLevelItem(0)).center());
    EXPECT_EQ(aspect_caption(0).toStdString(), "(&N) " + noise->get_name());
}

TEST_F(Main_Window_Test, SharedKeysBelongToTheEarlierMenu) {
    main->activateWindow();
    // Shortcuts reach only the active window, so the keys below would be lost if they were sent
    // before the window system had activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    main->channel_list().setFocus();
    click_palette("Uniform noise");

    // Ctrl+O opens a project, not the colour dialog.
    QTest::keyClick(main, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Your file has changed. Do you want to save the changes?");
    // No answer was loaded for the first Ctrl+O, so it got the question's default. With a no
    // loaded, the second press gets past the question and on to the file dialog, whose caption
    // proves which command ran.
    ui.answers = {TAnswer::no};
    QTest::keyClick(main, Qt::Key_O, Qt::ControlModifier);
    ASSERT_FALSE(ui.file_captions.empty());
    EXPECT_EQ(ui.file_captions.back(), "Open");

    // Ctrl+A is Save As even where a list would select all.
    main->vector_view().setFocus();
    QTest::keyClick(&main->vector_view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ui.file_captions.back(), "Save As");

    // Ctrl+N starts a new piece and leaves the list in its icon view.
    ui.answers = {TAnswer::no};
    QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(main->vector_view().count(), 0);
    EXPECT_TRUE(main->vector_view().showing_icons());
}

TEST_F(Main_Window_Test, LoopAndGlobalTogglesShowTheirStateAndHint) {
    QToolButton* loop = main->tool_button("Loop_Button");
    EXPECT_EQ(loop->toolTip(), "Loop when end of music is reached (F4)");
    EXPECT_EQ(main->tool_button("Global_Button")->toolTip(), "Switch Global on (F6)");
    loop->click();
    EXPECT_TRUE(loop->isChecked());
    EXPECT_TRUE(main->action("Loop2")->isChecked());
    EXPECT_EQ(loop->toolTip(), "Stop when end of music is reached");
    // The button and the menu item share one state, and either of them switches both: the click
    // above checked the item, and the item now releases the button.
    main->action("Loop2")->trigger();
    EXPECT_FALSE(loop->isChecked());
    // The key in brackets belongs to the initial hint only. Once the state has changed, the hint
    // is written anew without it, also when loop is off again.
    EXPECT_EQ(loop->toolTip(), "Loop when end of music is reached");

    QToolButton* global = main->tool_button("Global_Button");
    main->action("Globalonoff1")->trigger();
    EXPECT_TRUE(global->isChecked());
    EXPECT_EQ(global->toolTip(), "Switch global off");
}

TEST_F(Main_Window_Test, SettingsControlsReachTheWorkspace) {
    auto* beats = main->findChild<QLineEdit*>("Beats_Selector");
    auto* denominator = main->findChild<QComboBox*>("Denominator_Selector");
    QTest::keyClick(beats, Qt::Key_Backspace);
    QTest::keyClicks(beats, "3");
    denominator->setCurrentIndex(0);
    // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
    // sends it by hand. Without it the workspace would not hear of the choice.
    emit denominator->activated(0);
    EXPECT_EQ(main->workspace().controls().beats_text, "3");
    EXPECT_EQ(main->workspace().controls().denominator_selection, 0);
    // Until this call the workspace holds the beats as the text that was typed; reading the
    // controls turns it into the number checked next.
    main->workspace().read_settings_controls();
    EXPECT_EQ(main->workspace().beats(), 3);
    EXPECT_EQ(TWorkspace::song_length(main->workspace().beats(), main->workspace().denominator_index(), 2),
              192);

    // A scale brings its own tonica; the composition plays the chosen scale.
    auto* scales = main->findChild<QComboBox*>("Tone_Scales");
    auto* tonica = main->findChild<QComboBox*>("MIDI_Transpose");
    const int dorian = scales->findText("Dorian");
    ASSERT_GE(dorian, 0);
    scales->setCurrentIndex(dorian);
    emit scales->activated(dorian);
    EXPECT_EQ(main->workspace().composition().scale()->name(), "Dorian");
    EXPECT_EQ(tonica->currentText(), "d");
    EXPECT_EQ(tonica->count(), 12);

    auto* tempo = main->findChild<QSlider*>("Tempo_Bar");
    // Unlike activated of a combo box, a slider's valueChanged is also sent when code sets the
    // value, so nothing has to be emitted here.
    tempo->setValue(512);
    EXPECT_EQ(main->workspace().tempo(), 512);
    EXPECT_EQ(main->findChild<QLabel*>("Tempo_Edit")->text(), "512");
}

TEST_F(Main_Window_Test, MeterEditsAreWhatSaveWritesAndOpenShows) {
    // A field left as no number keeps the last valid value; composing reports the field itself.
    struct Case {
        const char *beats, *amount;
        int denominator;
        const char *saved_beats, *saved_amount;
    };
    // In the last row neither field holds a number. What is saved then is 4 and 10, the values of
    // a new piece, and not the 12 and 250 of the row before, because each round begins with New1.
    const Case cases[] = {{"3", "7", 3, "3", "7"}, {"12", "250", 0, "12", "250"}, {"", "x", 5, "4", "10"}};
    auto* beats = main->findChild<QLineEdit*>("Beats_Selector");
    auto* amount = main->findChild<QLineEdit*>("Amount_Selector");
    auto* denominator = main->findChild<QComboBox*>("Denominator_Selector");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beats);
        main->action("New1")->trigger();
        click_palette("Uniform noise");
        for (auto [edit, typed] : {std::pair{beats, c.beats}, std::pair{amount, c.amount}}) {
            // Empties the field and types key by key, so the window sees the same edits as from a
            // user. For an empty string nothing is typed and the field stays blank.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, typed);
        }
        denominator->setCurrentIndex(c.denominator);
        emit denominator->activated(c.denominator);
        const std::string project = path("meter.vlt");
        ui.files = {project};
        main->action("SaveAs2")->trigger();
        QFile file(QString::fromStdString(project));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The file is read without text conversion, so its line ends still show as \r\n. Including
        // them in the search also pins the end of the value: a 3 would not be found in a line that
        // says 30.
        EXPECT_TRUE(text.contains(QString("Beats         = ") + c.saved_beats + "\r\n"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString("Denominator   = %1\r\n").arg(c.denominator)));
        EXPECT_TRUE(text.contains(QString("Measures      = ") + c.saved_amount + "\r\n"));

        // Puts the fields back to those of a new piece, so the values checked after opening are
        // the ones read from the file.
        main->action("New1")->trigger();
        ui.files = {project};
        main->action("Open2")->trigger();
        EXPECT_EQ(beats->text(), c.saved_beats);
        EXPECT_EQ(amount->text(), c.saved_amount);
        EXPECT_EQ(denominator->currentIndex(), c.denominator);
        EXPECT_FALSE(main->workspace().modified());
    }
}

TEST_F(Main_Window_Test, GlobalButtonAndItemFollowNewAndOpen) {
    QToolButton* global = main->tool_button("Global_Button");
    QAction* item = main->action("Globalonoff1");
    click_palette("Uniform noise");
    item->trigger();
    ASSERT_TRUE(global->isChecked());
    const std::string project = path("global.vlt");
    ui.files = {project};
    main->action("Save2")->trigger();

    // The switch belongs to the piece: a new piece turns it off, and opening the saved one turns
    // it on again. Button, menu item and hint must agree each time, although nobody clicked them.
    main->action("New1")->trigger();
    EXPECT_FALSE(global->isChecked());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(global->toolTip(), "Switch global on");

    ui.files = {project};
    main->action("Open2")->trigger();
    EXPECT_TRUE(global->isChecked());
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(global->toolTip(), "Switch global off");
}

TEST_F(Main_Window_Test, WindowPlacementIsStoredAtCloseAndRestored) {
    main->resize(812, 634);
    close_window();
    // Made after the close, since the placement is written only then; it reads the same ini file
    // that the next window starts from.
    QSettings store(QString::fromStdString(ini_path), QSettings::IniFormat);
    EXPECT_EQ(store.value("Width").toInt(), 812);
    EXPECT_EQ(store.value("Height").toInt(), 634);
    EXPECT_EQ(store.value("State").toInt(), 0);
    open_window();
    EXPECT_EQ(main->size(), QSize(812, 634));
}

// Replaces the fixture's SetUp with an empty one, so no window is open at the start and the test
// can choose the arguments of open_window itself.
class Command_Line_Test : public Window_Test {
protected:
    void SetUp() override {}
};

TEST_F(Command_Line_Test, ProjectNamedAtStartPlaysOnFirstActivation) {
    open_window();
    TVector* noise = click_palette("Fibonacci numbers");
    // The piece needs notes, or there would be nothing to play when it is opened by name later.
    main->workspace().bind_vector(aspect_notes, noise);
    const std::string project = path("start.vlt");
    main->workspace().write_file(project);
    close_window();

    // The second argument keeps the window from being shown, so the state between loading and
    // first activation can be checked: the project is open and playing is due but has not begun.
    open_window(project, false);
    EXPECT_EQ(main->windowTitle(), "a Velutone - start.vlt");
    EXPECT_TRUE(main->play_on_activate());
    EXPECT_FALSE(main->workspace().playing());
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->workspace().playing(); }, 5000));
    // The request is used up by the first activation, so coming back to the window later does not
    // start the music again.
    EXPECT_FALSE(main->play_on_activate());
    main->workspace().stop();
}

TEST_F(Main_Window_Test, TermAndHangUpStopTheMusicAndCloseWithoutAsking) {
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TVector* noise = click_palette("Fibonacci numbers");
        main->workspace().bind_vector(aspect_notes, noise);
        main->tool_button("Play_Play_Button")->click();
        ASSERT_TRUE(main->workspace().playing());
        ASSERT_TRUE(main->workspace().modified());
        bool quit = false;
        // Must exist before the signal is raised, because the default action of SIGTERM and SIGHUP
        // ends the process. It lives for one round, and so do the variables its callback refers
        // to.
        TQuit_Signals quit_signals([&](int) {
            main->quit_without_asking();
            quit = true;
        });
        // Drops what has been played so far, so that the count below is not mixed with messages
        // from the start of the piece.
        service.port(0).clear();
        // The piece is modified, so an ordinary close would ask about saving. An unchanged count
        // shows that this way out does not.
        const size_t questions = ui.questions.size();
        std::raise(signal);
        // Waits in the event loop until the callback has run instead of expecting it to be done
        // when raise returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return quit; }, 5000));
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(main->workspace().playing());
        EXPECT_EQ(ui.questions.size(), questions);
        int notes_off = 0;
        for (const auto& m : service.port(0).messages())
            notes_off += (m.status & 0xF0) == 0xB0 && m.data1 == 123;
        // Status 0xB0 with controller 123 is All Notes Off, and it goes out once for each of the
        // 16 MIDI channels so that no note is left sounding.
        EXPECT_EQ(notes_off, 16);
        // The window has been closed by the signal; the second signal needs a fresh one.
        close_window();
        open_window();
    }
}
