/*
 * Drives the dialogs for MIDI aspects, channels and tone scales and checks what they leave in the
 * composition, the player and Scale.ini. Some tests build an editor directly on the live data,
 * work its widgets and call accept or reject. Others open it through the main window, which blocks
 * while the dialog is up, so the steps inside are queued with when_modal before the opening call.
 * Messages land in ui.messages, and posted changes show once events have been handled.
 */
#include "Window_Fixture.h"

#include "MIDI_Aspect_Editor.h"
#include "MIDI_Channel_Editor.h"
#include "Musical_Scale_Edit.h"
#include "Scale_Container.h"
#include "Window_Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {

// Runs action on the modal dialog that the next step opens, once it is up.
void when_modal(std::function<void(QDialog&)> action) {
    // A zero timer fires the next time events are handled, which is inside the dialog's own modal
    // loop. Call this before the line that opens the dialog; the action must accept or reject it,
    // or that line does not return. The action is copied into the lambda and so outlives this
    // call.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

} // namespace

class Music_Editors_Test : public Window_Test {
protected:
    TWorkspace& workspace() { return main->workspace(); }
    // Looked up again on each call, so a test that resets the channels does not hold on to an
    // earlier reference.
    TMIDI_Aspect& aspect(int kind) { return workspace().composition().channel(1).aspect(kind); }
    void deliver() { QCoreApplication::processEvents(); }
};

// One row of the table: text goes into one field, the other keeps its preset, and minimum and
// maximum are what the aspect holds after OK. An empty message means that nothing may be reported.
struct Field_Case {
    int kind;
    const char* field; // "min", "max"
    const char* text;
    std::int32_t minimum, maximum;
    const char* message;
};

// "c3" and "C3" both end at 36, so the message alone tells a note that was read from one refused
// for its capital. Twelve numbers make an octave: c3 is 3 * 12 = 36 and c6 is 72. The 200 for
// speed lies above 127, so the maximum drops to the minimum, 0.
TEST_F(Music_Editors_Test, AspectFieldsAreReadWithTheirMessagesOnOk) {
    const Field_Case cases[] = {
        {aspect_notes, "min", "c3", 36, 96, ""},
        {aspect_notes, "min", "C3", 36, 96,
         "Value for notes aspect is not an note item. The minimum will be assumed."},
        {aspect_notes, "max", "c6", 36, 72, ""},
        {aspect_speed, "max", "200", 0, 0,
         "Value for speed aspect should be in the range [0..127]. The minimum will be assumed."},
        {aspect_duration, "min", "x", 1, 32,
         "Value for duration aspect is not an integer item. The minimum will be assumed."},
    };
    for (const Field_Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without the reset, limits stored by the previous row would still stand in the field this
        // row leaves alone.
        workspace().composition().reset_channels();
        ui.messages.clear();
        TMIDI_Aspect_Editor editor(aspect(c.kind), vectors);
        (std::string(c.field) == "min" ? editor.minimum_edit() : editor.maximum_edit()).setText(c.text);
        editor.accept();
        EXPECT_EQ(aspect(c.kind).minimum(), c.minimum);
        EXPECT_EQ(aspect(c.kind).maximum(), c.maximum);
        EXPECT_EQ(ui.messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(Music_Editors_Test, TheVectorBoxBindsAtOnceAndCancelKeepsIt) {
    TVector* noise = click_palette("Uniform noise");
    TMIDI_Aspect_Editor editor(aspect(aspect_speed), vectors);
    EXPECT_EQ(editor.windowTitle(), "Edit speed aspect");
    EXPECT_FALSE(editor.dimension_button(1).isEnabled());
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the test emits it itself.
    editor.vector_box().setCurrentIndex(1);
    emit editor.vector_box().activated(1);
    EXPECT_EQ(aspect(aspect_speed).vector(), noise);
    EXPECT_TRUE(editor.dimension_button(1).isEnabled());
    EXPECT_TRUE(editor.dimension_button(1).isChecked());
    editor.reject();
    EXPECT_EQ(aspect(aspect_speed).vector(), noise);
}

TEST_F(Music_Editors_Test, TheDurationPanelWidensFillsAndStoresItsCheckedRows) {
    aspect(aspect_duration).set_limits({3});
    TMIDI_Aspect_Editor editor(aspect(aspect_duration), vectors);
    // The test does not show the editor, so isVisible would be false here; isHidden tells whether
    // the button itself was hidden.
    ASSERT_FALSE(editor.more_button().isHidden());
    EXPECT_EQ(editor.width(), TMIDI_Aspect_Editor::collapsed_width);
    editor.minimum_edit().setText("1");
    editor.maximum_edit().setText("16");
    // Opening the panel makes one row for each duration from the typed minimum to the maximum,
    // here 1 to 16, so row i stands for duration i + 1. Row 3 is 4 and reads 1/8, as 4/32; row 2
    // is 3 and comes checked from the limits set above.
    editor.more_button().click();
    EXPECT_EQ(editor.more_button().text(), "L&ess <<");
    EXPECT_GE(editor.width(), TMIDI_Aspect_Editor::widened_width);
    QTreeWidget& rows = editor.durations();
    ASSERT_EQ(rows.topLevelItemCount(), 16);
    EXPECT_EQ(rows.topLevelItem(3)->text(1), "1/8");
    EXPECT_EQ(rows.topLevelItem(2)->checkState(0), Qt::Checked);

    editor.panel_button("Button_Multiple").click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "You have to select a duration first before you can select its multiples"});
    rows.setCurrentItem(rows.topLevelItem(4)); // 5
    editor.panel_button("Button_Multiple").click();
    editor.panel_button("Button_Exact").click();
    editor.accept();
    // The marks add up: 3 from the start, 5, 10 and 15 as multiples of 5, and 1, 2, 4, 8 and 16
    // from the exact button.
    EXPECT_EQ(aspect(aspect_duration).limits(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 8, 10, 15, 16}));
}

TEST_F(Music_Editors_Test, OkWithThePanelClosedEmptiesTheDurationList) {
    aspect(aspect_duration).set_limits({2, 4});
    TMIDI_Aspect_Editor editor(aspect(aspect_duration), vectors);
    // Opening and closing again clears the rows, and OK stores the checked ones. With none left,
    // the limits {2, 4} give way to an empty list.
    editor.more_button().click();
    editor.more_button().click();
    EXPECT_EQ(editor.more_button().text(), "M&ore >>");
    EXPECT_EQ(editor.durations().topLevelItemCount(), 0);
    editor.accept();
    EXPECT_TRUE(aspect(aspect_duration).limits().empty());
}

TEST_F(Music_Editors_Test, ClickingTheTimeButtonOffersTheWholePieceAndOkRegenerates) {
    // 3 beats in 2 measures make 6 beats; the 48 expected below gives 8 units to each.
    workspace().set_beats_text("3");
    workspace().set_measures_text("2");
    workspace().set_regenerate();
    workspace().compose(); // clears the flag; there is no music, which is told
    ui.messages.clear();
    std::string allowed;
    // allowed is captured by reference and filled before aspect_click returns, since that call
    // lasts as long as the dialog.
    when_modal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TMIDI_Aspect_Editor&>(dialog);
        allowed = editor.allowed_high_label().text().toStdString();
        editor.minimum_edit().setText("4");
        editor.accept();
    });
    main->aspect_click(aspect_time);
    EXPECT_EQ(allowed, "48");
    EXPECT_EQ(aspect(aspect_time).minimum(), 4);
    EXPECT_EQ(aspect(aspect_time).maximum(), -1);
    EXPECT_TRUE(workspace().regenerate());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Music_Editors_Test, ChannelEditorActsAtOnceAndOkKeepsNameAndInstrument) {
    // Channel 2 starts switched off, which is why the dialog opens with Mute checked.
    workspace().player().set_channel_on(2, false);
    when_modal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TMIDI_Channel_Editor&>(dialog);
        EXPECT_EQ(editor.windowTitle(), "Editing channel 2");
        EXPECT_EQ(editor.music_possible().text(), "No");
        EXPECT_TRUE(editor.mute_button().isChecked());
        ASSERT_EQ(editor.patches().count(), 128);
        editor.patches().setCurrentIndex(40);
        emit editor.patches().activated(40);
        editor.solo_button().click();
        EXPECT_FALSE(editor.mute_button().isChecked());
        QCoreApplication::processEvents();
        // Solo and the instrument reached the player while the dialog is open.
        EXPECT_TRUE(workspace().player().channel_on(2));
        EXPECT_FALSE(workspace().player().channel_on(1));
        EXPECT_EQ(workspace().composition().channel(2).patch(), 40);
        // Mute after solo switches the channel off again, which the first check after the dialog
        // relies on.
        editor.mute_button().click();
        EXPECT_TRUE(editor.mute_button().isChecked());
        editor.name_edit().setText("Strings");
        // No activated signal this time: patch 48 is taken over by OK, not by the immediate path
        // that carried 40.
        editor.patches().setCurrentIndex(48);
        editor.accept();
    });
    main->request(TWindow::channel_editor, 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(workspace().player().channel_on(2));
    EXPECT_EQ(workspace().composition().channel(2).channel_name(), "Strings");
    EXPECT_EQ(workspace().composition().channel(2).patch(), 48);
    EXPECT_EQ(row_text(2, 0), "Strings");
    EXPECT_EQ(row_text(2, 2), "No");
}

TEST_F(Music_Editors_Test, ChannelEditorCancelKeepsNameAndInstrument) {
    when_modal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TMIDI_Channel_Editor&>(dialog);
        editor.name_edit().setText("Strings");
        editor.patches().setCurrentIndex(40);
        emit editor.patches().activated(40);
        QCoreApplication::processEvents();
        // The instrument has already changed while the dialog is open, so Cancel has to put the
        // old patch, 0, back.
        EXPECT_EQ(workspace().composition().channel(3).patch(), 40);
        editor.all_on_button().click();
        editor.reject();
    });
    main->request(TWindow::channel_editor, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(workspace().composition().channel(3).channel_name(), "3");
    EXPECT_EQ(workspace().composition().channel(3).patch(), 0);
}

class Scale_Edit_Test : public Music_Editors_Test {
protected:
    // The program's list starts with Major and Minor; earlier tests may have edited them.
    void SetUp() override {
        Music_Editors_Test::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the definitions are not
        // written to the wrong entries.
        ASSERT_EQ(scale_container().name_at(0), "Major");
        ASSERT_EQ(scale_container().name_at(1), "Minor");
        scale_container().scale_at(0)->set_scale(major_scale_definition);
        scale_container().scale_at(1)->set_scale(minor_scale_definition);
    }
};

TEST_F(Scale_Edit_Test, ShowsTheScaleWithTonicaRedAndDominantYellow) {
    // Entry 1 is Minor. The boxes count semitones from c, so the tonica a is box 9 and the
    // dominant e is box 4.
    TMusical_Scale_Edit editor(scale_container(), 1, service, 0);
    EXPECT_EQ(editor.windowTitle(), "Tone scale editor");
    EXPECT_EQ(editor.scale_display().count(), scale_container().count());
    EXPECT_EQ(editor.tonica_display().currentText(), "a");
    EXPECT_TRUE(editor.box(9).styleSheet().contains("red"));
    EXPECT_TRUE(editor.box(4).styleSheet().contains("yellow"));
    EXPECT_TRUE(editor.box(0).styleSheet().isEmpty());
    editor.dominant_display().setCurrentIndex(2);
    emit editor.dominant_display().activated(2);
    EXPECT_TRUE(editor.box(2).styleSheet().contains("yellow"));
    EXPECT_TRUE(editor.box(4).styleSheet().isEmpty());
}

TEST_F(Scale_Edit_Test, LeavingAScaleWithoutNotesIsRefused) {
    TMusical_Scale_Edit editor(scale_container(), 0, service, 0);
    for (int p = 0; p < 12; ++p)
        editor.box(p).setChecked(false);
    // The editor answers this change by moving the selection back to row 0, so the scale without
    // notes stays in view.
    editor.scale_display().setCurrentRow(1);
    EXPECT_EQ(editor.scale_display().currentRow(), 0);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"You have not checked one note in the current scale. Please "
                                       "check one or more notes or delete the scale."});
    editor.box(1).setChecked(true);
    editor.scale_display().setCurrentRow(1);
    EXPECT_EQ(editor.scale_display().currentRow(), 1);
    // Leaving the row stored the boxes. The 1 is the step from the tonica c to the single checked
    // note, one semitone up.
    EXPECT_EQ(scale_container().scale_at(0)->format_scale(), "c:g: 1");
}

TEST_F(Scale_Edit_Test, TestPlaysTheScaleOnThePortEvery400MsAndStops) {
    TMusical_Scale_Edit editor(scale_container(), 0, service, 0);
    QPushButton& test = editor.button("Button_Test");
    test.click();
    ASSERT_TRUE(editor.testing());
    EXPECT_EQ(editor.timer().interval(), 400);
    EXPECT_EQ(test.text(), "S&top test");
    // Ticking by hand saves waiting for the timer. The click itself plays nothing: nine ticks give
    // nine notes, eight rising from 60 to 72 and then the first again.
    for (int i = 0; i < 9; ++i)
        editor.tick();
    test.click();
    EXPECT_FALSE(editor.testing());
    EXPECT_EQ(test.text(), "&Test");
    EXPECT_FALSE(service.port(0).is_open());
    std::vector<int> notes;
    for (const TRecorded_Message& m : service.port(0).messages()) {
        // 0x90 is a note-on on the first MIDI channel; other messages sent to the port are passed
        // over.
        if (m.status == 0x90) {
            EXPECT_EQ(m.data2, 96);
            notes.push_back(m.data1);
        }
    }
    EXPECT_EQ(notes, (std::vector<int>{60, 62, 64, 65, 67, 69, 71, 72, 60}));
}

TEST_F(Scale_Edit_Test, OkWritesTheBoxesAndTheMainWindowSelectsTheRow) {
    // A program folder of its own: OK writes Scale.ini there.
    for (const char* name : {"Patch.ini", "Scale.ini"})
        write_file_atomically(path(name), read_file_bytes(std::string(VELUTONE_PROGRAM_DIR) + name));
    // The files are copied first and the window is reopened last, so that it starts with the new
    // folder. The folder ends in a slash because file names are appended to it directly.
    close_window();
    program_dir = folder.path().toStdString() + "/";
    open_window();
    when_modal([&](QDialog& dialog) {
        auto& editor = dynamic_cast<TMusical_Scale_Edit&>(dialog);
        editor.scale_display().setCurrentRow(1);
        editor.box(0).setChecked(false);
        editor.button("Button_OK").click();
    });
    main->request(TWindow::tone_scales, 0);
    // Steps in semitones from a, with c left out: a-b 2, b-d 3, d-e 2, e-f 1, f-g 2, g-a 2,
    // together 12.
    EXPECT_EQ(scale_container().scale_at(1)->format_scale(), "a:e: 2 3 2 1 2 2");
    EXPECT_EQ(workspace().controls().tone_scale_selection, 1);
    EXPECT_EQ(workspace().composition().scale(), scale_container().scale_at(1));
    EXPECT_NE(read_file_bytes(path("Scale.ini")).find("Minor = a:e: 2 3 2 1 2 2\r\n"), std::string::npos);
}
