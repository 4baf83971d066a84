/*
 * Clicks through the wizard's pages as a user would and checks both the wizard's own state and
 * what reaches the piece. The helpers open it from the main window, walk it to the page where a
 * vector is dropped, and send the drag events by hand. Choices are read back from the wizard's
 * flow, and the results of Play from the workspace and the channel list. A test that starts
 * playing stops it before it ends.
 */
#include "Window_Fixture.h"
#include "Wizard_Help.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

class Wizard_Test : public Window_Test {
protected:
    TWizard& open_wizard() {
        main->request(TWindow::wizard);
        // The wizard is looked up by type among the main window's children. It goes with its
        // parent, so after a close_window it has to be fetched again.
        TWizard* wizard = main->findChild<TWizard*>();
        EXPECT_NE(wizard, nullptr);
        return *wizard;
    }
    TWorkspace& workspace() { return main->workspace(); }
    void bind_notes(int channel, TVector* vector) {
        // bind_vector takes no channel and works on the current one, so the channel is set first.
        // Slot 0 is the one that holds the notes.
        workspace().composition().set_current_channel(channel);
        workspace().bind_vector(0, vector);
    }
    // Walks from the first page to Step 3 with one vector made on Step 2.
    std::string to_step_three(TWizard& wizard) {
        // The first Next leads to the channel page, the second to Step 2. The channel page is
        // passed without a click, so the preselected channel is used.
        wizard.radio(TWizard_Choice::create_track)->click();
        wizard.button_next()->click();
        wizard.button_next()->click();
        wizard.palette().click("Henon fractal");
        // Making a vector is what must open the way to Step 3.
        EXPECT_TRUE(wizard.button_next()->isEnabled());
        wizard.button_next()->click();
        return vectors.find_vector_by_index(vectors.count() - 1)->get_name();
    }
    // A drag from the wizard's list ending on the Notes button.
    bool drop(TWizard& wizard, const QMimeData& data) {
        QWidget& target = wizard.notes_button();
        const QPoint centre = target.rect().center();
        // Events are sent straight to the button, without Qt's drag loop. Qt offers a drop only
        // where the enter was accepted, so a refused enter ends the attempt here as well.
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent event(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }
};

} // namespace

TEST_F(Wizard_Test, AtStartTheWizardOpensOnceTheMainWindowHasBeenDrawn) {
    close_window();
    open_window({}, false);
    // The window is started but not shown, so at this moment nothing has been drawn.
    windows->show_wizard_at_start(false);
    // The main window a user waits for is drawn first; the wizard is not even built before.
    EXPECT_EQ(main->findChild<TWizard*>(), nullptr);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_TRUE(QTest::qWaitFor([this] {
        TWizard* wizard = main->findChild<TWizard*>();
        return wizard && wizard->isVisible();
    }));
}

TEST_F(Wizard_Test, TheChannelPageOffersOnlyChannelsWithoutNotes) {
    TVector* henon = click_palette("Henon fractal");
    // One vector may serve several channels; here it fills 1 and 2, which makes 3 the first free
    // one.
    bind_notes(1, henon);
    bind_notes(2, henon);
    TWizard& wizard = open_wizard();
    wizard.radio(TWizard_Choice::create_track)->click();
    wizard.button_next()->click();
    EXPECT_FALSE(wizard.channel_radio(1)->isEnabled());
    EXPECT_FALSE(wizard.channel_radio(2)->isEnabled());
    EXPECT_TRUE(wizard.channel_radio(3)->isEnabled());
    // The first free channel is checked in advance, which is why Next is enabled before any click
    // on this page.
    EXPECT_TRUE(wizard.channel_radio(3)->isChecked());
    EXPECT_TRUE(wizard.channel_radio(16)->isEnabled());
    EXPECT_TRUE(wizard.button_next()->isEnabled());
    wizard.channel_radio(9)->click();
    EXPECT_EQ(wizard.flow().channel(), 9);
}

TEST_F(Wizard_Test, ADropOnNotesShowsTheVectorAndEnablesPlay) {
    TWizard& wizard = open_wizard();
    const std::string name = to_step_three(wizard);
    EXPECT_EQ(wizard.notes_button().text(), "&Notes");
    EXPECT_FALSE(wizard.button_play()->isEnabled());
    // Only the vectors made in the wizard are listed there.
    int listed = 0;
    // Hidden rows still count in count(), so the visible ones are added up one by one.
    for (int i = 0; i < wizard.vector_list().count(); ++i)
        listed += wizard.vector_list().item(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(listed, 1);

    // Plain text with the right name is refused: what counts is the data format of the vector
    // list, not the text.
    QMimeData foreign;
    foreign.setText(QString::fromStdString(name));
    EXPECT_FALSE(drop(wizard, foreign));
    EXPECT_FALSE(wizard.button_play()->isEnabled());
    // The caller owns the drag data, since no QDrag takes it over here.
    std::unique_ptr<QMimeData> dragged(TVector_View::drag_data(name));
    EXPECT_TRUE(drop(wizard, *dragged));
    EXPECT_EQ(wizard.notes_button().text().toStdString(), "(&N) " + name);
    EXPECT_TRUE(wizard.button_play()->isEnabled());
    EXPECT_TRUE(wizard.help_text().toPlainText().startsWith("Well done"));

    wizard.button_play()->click();
    // No channel was clicked on the way, so in an empty piece the notes land on channel 1.
    EXPECT_EQ(workspace().composition().channel(1).vector(0), vectors.find_vector_by_name(name));
    EXPECT_TRUE(workspace().playing());
    EXPECT_EQ(row_text(1, 1).toStdString(), name + " (Y)");
    // Play resets the wizard for the next time.
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.flow().page(), TWizard_Page::start);
    EXPECT_EQ(wizard.notes_button().text(), "&Notes");
    workspace().stop();
}

TEST_F(Wizard_Test, ATextFilePlaysAsAMelodyOnChannelOne) {
    QFile text(folder.filePath("poem.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Numbers into music\n");
    // Closing writes the text to disk before the wizard reads the folder.
    text.close();
    TWizard& wizard = open_wizard();
    wizard.radio(TWizard_Choice::play_other)->click();
    wizard.button_next()->click();
    wizard.select_folder(TWizard_Page::play_other, folder.path().toStdString());
    QListWidget* files = wizard.file_list(TWizard_Page::play_other);
    // The fixture's ini file has its place in this folder too, so a count of one also means that
    // other file types are left out.
    ASSERT_EQ(files->count(), 1);
    EXPECT_FALSE(wizard.button_play()->isEnabled());
    files->item(0)->setSelected(true);
    EXPECT_TRUE(wizard.button_play()->isEnabled());
    EXPECT_EQ(wizard.flow().file(), folder.filePath("poem.txt").toStdString());

    wizard.button_play()->click();
    TVector* notes = workspace().composition().channel(1).vector(0);
    ASSERT_NE(notes, nullptr);
    // The vector takes the file's name without its extension.
    EXPECT_EQ(notes->get_name(), "poem");
    EXPECT_TRUE(workspace().playing());
    // The melody is meant for channel 1 alone.
    for (int c = 2; c <= 16; ++c)
        EXPECT_FALSE(workspace().composition().channel(c).has_notes()) << c;
    workspace().stop();
}

TEST_F(Wizard_Test, TheNoShowSwitchIsStoredAsNoAtShutDown) {
    TWizard& wizard = open_wizard();
    EXPECT_FALSE(wizard.check_noshow()->isChecked());
    wizard.check_noshow()->click();
    // The switch reaches the file at shut down, so the window must be closed before the value is
    // read. The wizard reference must not be used after this.
    close_window();
    QSettings stored(QString::fromStdString(ini_path), QSettings::IniFormat);
    EXPECT_EQ(stored.value("Wizard").toString(), "No");
    // The next start keeps the wizard hidden and the box ticked.
    open_window();
    TWizard& again = open_wizard();
    EXPECT_TRUE(again.check_noshow()->isChecked());
}

TEST_F(Wizard_Test, CancelForgetsTheWayAndHidesTheWizard) {
    TWizard& wizard = open_wizard();
    to_step_three(wizard);
    wizard.button_cancel()->click();
    EXPECT_FALSE(wizard.isVisible());
    // Cancel leads back to the first page, where Back has nowhere to go and Next is open.
    EXPECT_EQ(wizard.flow().page(), TWizard_Page::start);
    EXPECT_FALSE(wizard.button_back()->isEnabled());
    EXPECT_TRUE(wizard.button_next()->isEnabled());
    // The vectors made in the wizard stay in the piece.
    EXPECT_EQ(vectors.count(), 1);
}
