/*
 * Checks that the preferences dialog shows the stored settings, writes them on OK and leaves them
 * alone on Cancel. Each test fills the widgets, closes the dialog by calling accept or reject and
 * then builds a second settings object with reread, so that it sees what reached the store and not
 * what the first object holds in memory. The synth settings and the colour palette are shared by
 * the whole program and are put back after each test.
 */
#include "Window_Fixture.h"

#include "Colors.h"
#include "Preferences.h"
#include "Window_Messages.h"
#include "synth/Synth_Port.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>

class Preferences_Test : public Window_Test {
protected:
    // Both values outlive the window, so a changed sound setting or colour count would leak into
    // later tests.
    void TearDown() override {
        set_synth_settings({});
        color_palette().set_color_count(255);
        Window_Test::TearDown();
    }
    std::unique_ptr<TPreferences_Dialog> dialog() {
        return std::make_unique<TPreferences_Dialog>(*settings, main->workspace().player(),
                                                     std::vector<std::string>{"Synth", "Cable"});
    }
    // What a fresh start reads from the store.
    std::unique_ptr<TGlobal> reread() { return make_settings(); }
};

TEST_F(Preferences_Test, ShowsTheStoredValues) {
    auto shown = dialog();
    EXPECT_EQ(shown->windowTitle(), "Preferences");
    EXPECT_EQ(shown->splash_music().text(), "Splash.mid");
    EXPECT_EQ(shown->color_edit().text(), "255");
    EXPECT_EQ(shown->output_port().count(), 2);
    EXPECT_EQ(shown->audio_driver().currentText(), "Automatic");
    // The rate is kept as the entry's data, so the check does not depend on how the entry is
    // worded.
    EXPECT_EQ(shown->sample_rate().currentData().toInt(), 44100);
}

TEST_F(Preferences_Test, OkStoresEverythingAndTellsTheMainWindowTheColours) {
    auto shown = dialog();
    // Queued before the click, as the answer to the file dialog that Browse asks for.
    ui.files.push_back(std::string("/music/start.mid"));
    shown->browse_button().click();
    EXPECT_EQ(shown->splash_music().text(), "/music/start.mid");
    shown->output_port().setCurrentIndex(1);
    shown->color_edit().setText("1000");
    shown->name_edit().setText("Grace Hopper");
    // An emptied field has to be stored as empty and not fall back to a default.
    shown->company_edit().setText("");
    shown->soundfont_edit().setText("/fonts/piano.sf2");
    shown->audio_driver().setCurrentIndex(2);
    shown->sample_rate().setCurrentIndex(2);
    shown->gain().setValue(0.8);
    shown->accept();
    // The colour count travels as a posted message; without this round of events the palette check
    // below would still see the old count.
    QCoreApplication::processEvents();

    auto stored = reread();
    EXPECT_EQ(stored->splash_music(), "/music/start.mid");
    EXPECT_EQ(stored->midi_out_port(), 1);
    EXPECT_EQ(stored->colors_setting(), 1000);
    EXPECT_EQ(stored->user_name(), "Grace Hopper");
    EXPECT_EQ(stored->user_company(), "");
    EXPECT_EQ(stored->sound().soundfont, "/fonts/piano.sf2");
    EXPECT_EQ(stored->sound().audio_driver, "alsa");
    EXPECT_EQ(stored->sound().sample_rate, 48000);
    EXPECT_DOUBLE_EQ(stored->sound().gain, 0.8);
    EXPECT_EQ(main->workspace().player().sync_port(), 1);
    // The posted colour count reached the palette.
    EXPECT_EQ(color_palette().color_count(), 1000);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Preferences_Test, CancelStoresNothing) {
    auto shown = dialog();
    shown->splash_music().setText("other.mid");
    shown->color_edit().setText("12");
    shown->reject();
    auto stored = reread();
    EXPECT_EQ(stored->splash_music(), "Splash.mid");
    EXPECT_EQ(stored->colors_setting(), 255);
}

TEST_F(Preferences_Test, AColourCountThatIsNoIntegerIsReportedAndKeepsCountAndPort) {
    auto shown = dialog();
    shown->splash_music().setText("other.mid");
    shown->output_port().setCurrentIndex(1);
    shown->color_edit().setText("12a");
    shown->accept();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages.front().find("12a"), std::string::npos) << ui.messages.front();
    EXPECT_EQ(shown->result(), QDialog::Accepted);
    // The refused count does not undo everything: the splash music is stored and the dialog still
    // closes as accepted, while the colour count stays at 255 and the chosen port 1 is not stored.
    auto stored = reread();
    EXPECT_EQ(stored->splash_music(), "other.mid");
    EXPECT_EQ(stored->colors_setting(), 255);
    EXPECT_NE(stored->midi_out_port(), 1);
}
