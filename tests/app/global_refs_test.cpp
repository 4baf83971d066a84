/*
 * Checks how TGlobal fills, repairs and keeps its settings in an ini file. Many tests work in two
 * steps: one object stores values and is destroyed at the end of its block, then a second one on
 * the same path reads them back. Between or after these steps a separate QSettings damages or
 * inspects the file directly. Messages to the user go to a recorder, so a test can require a
 * certain message or none.
 */
#include "Global_Refs.h"
#include "User_Interface.h"

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test works on its own ini file, never on the user's real settings.
class GlobalTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty folder, which is
    // removed afterwards.
    QTemporaryDir dir;
    QString path() const { return dir.filePath("settings.ini"); }
    // Each call opens the same path anew, which is what makes a second TGlobal act as a restart.
    std::unique_ptr<QSettings> store() const { return std::make_unique<QSettings>(path(), QSettings::IniFormat); }
    std::unique_ptr<TGlobal> open(const std::string& program_dir = "/opt/velutone/") {
        return std::make_unique<TGlobal>(store(), nullptr, program_dir);
    }
    // Declared before scope, which refers to it, so that it is also destroyed after it.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

} // namespace

TEST_F(GlobalTest, FirstRunWritesTheDefaults) {
    auto settings = open();
    // Opened while settings is still alive, so the defaults must be stored on opening and not only
    // on closing.
    QSettings check(path(), QSettings::IniFormat);
    struct Expected {
        const char* key;
        const char* value;
    } table[] = {{"Version", "2.0"}, {"Splash", "Splash.mid"}, {"MIDI Out", "-1"}, {"Colors", "255"},
                 {"Left", "-1"},     {"Width", "-1"},          {"State", "0"},     {"Wizard", "Yes"},
                 {"File 1", ""},     {"Dir", ""}};
    for (const auto& e : table) {
        // A missing key also reads as an empty string, so without this check "File 1" and "Dir"
        // would pass even if they were never written.
        EXPECT_TRUE(check.contains(e.key)) << e.key;
        EXPECT_EQ(check.value(e.key).toString().toStdString(), e.value) << e.key;
    }
    EXPECT_TRUE(settings->show_wizard());
    // The first Open or Save starts where the user may write, not in the installed program's folder.
    EXPECT_NE(settings->last_dir(), "/opt/velutone/");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(settings->last_dir())).isDir()) << settings->last_dir();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GlobalTest, DamagedValueRewritesDefaultsButKeepsFilesAndChoices) {
    {
        auto settings = open();
        settings->recent_files()[0] = "/music/a.vlt";
        settings->last_dir() = "/music";
        // The lines above assign through references, so storing them takes a call of its own; the
        // set_ functions below are used without one.
        settings->write_recent();
        settings->set_midi_out_port(3);
        settings->set_colors(64);
        settings->set_splash_music("intro.mid");
        settings->window_placement() = {10, 20, 300, 400, 150, 80, 2};
        settings->write_placement();
    }
    {
        QSettings damage(path(), QSettings::IniFormat);
        // One missing key is enough to count as damage: the whole placement falls back to its
        // defaults, while the files, folder, port, colors and music stay.
        damage.remove("Left");
    }
    auto settings = open();
    EXPECT_EQ(settings->recent_files()[0], "/music/a.vlt");
    EXPECT_EQ(settings->last_dir(), "/music");
    EXPECT_EQ(settings->midi_out_port(), 3);
    EXPECT_EQ(settings->colors_setting(), 64);
    EXPECT_EQ(settings->splash_music(), "intro.mid");
    EXPECT_EQ(settings->window_placement().left, -1);
    EXPECT_EQ(settings->window_placement().width, -1);
    EXPECT_EQ(settings->window_placement().state, 0);
}

TEST_F(GlobalTest, NonIntegerValueIsDamage) {
    // The returned object is destroyed at once; the call only leaves a file with defaults to
    // damage.
    open();
    {
        QSettings damage(path(), QSettings::IniFormat);
        damage.setValue("Colors", "many");
        // This one is a number, but it is refused as a port all the same and becomes -1.
        damage.setValue("MIDI Out", "99999");
    }
    auto settings = open();
    EXPECT_EQ(settings->colors_setting(), 255);
    EXPECT_EQ(settings->midi_out_port(), -1);
    // The default must be back in the file as well, not just in memory.
    QSettings check(path(), QSettings::IniFormat);
    EXPECT_EQ(check.value("Colors").toString(), "255");
}

TEST_F(GlobalTest, PlacementAndWizardSurviveARestart) {
    {
        auto settings = open();
        // The checks below read the third value as height, the sixth as separator_h and the
        // seventh as state.
        settings->window_placement() = {10, 20, 300, 400, 150, 80, 2};
        settings->write_placement();
        settings->show_wizard() = false;
        settings->write_recent();
    }
    auto settings = open();
    settings->read_placement();
    EXPECT_EQ(settings->window_placement().height, 300);
    EXPECT_EQ(settings->window_placement().separator_h, 80);
    EXPECT_EQ(settings->window_placement().state, 2);
    EXPECT_FALSE(settings->show_wizard());
}

TEST_F(GlobalTest, UserNameFromInstallationDataOrAccount) {
    QTemporaryDir machine_dir;
    QString machine_path = machine_dir.filePath("machine.ini");
    {
        QSettings machine(machine_path, QSettings::IniFormat);
        // The installation's keys lie in a group named after the version, here "2.0".
        machine.setValue("2.0/Name", "Ada");
        machine.setValue("2.0/Company", "Engines Ltd");
    }
    TGlobal installed(store(), std::make_unique<QSettings>(machine_path, QSettings::IniFormat), "/opt/v/");
    EXPECT_EQ(installed.user_name(), "Ada");
    EXPECT_EQ(installed.user_company(), "Engines Ltd");
    TGlobal plain(store(), nullptr, "/opt/v/");
    // Without installation data the name depends on the account that runs the test, so only its
    // presence is checked.
    EXPECT_FALSE(plain.user_name().empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GlobalTest, MissingProgramDirectoryIsARegistryError) {
    open("");
    // Comparing the whole list also requires that no second message appears.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Registry error"});
}

TEST_F(GlobalTest, TheUsersNameAndCompanyTakeThePlaceOfTheInstallations) {
    QTemporaryDir machine_dir;
    QString machine_path = machine_dir.filePath("machine.ini");
    {
        QSettings machine(machine_path, QSettings::IniFormat);
        machine.setValue("2.0/Name", "Ada");
        machine.setValue("2.0/Company", "Engines Ltd");
    }
    // Each TGlobal takes ownership of its store, so every start needs a new one on the same file.
    auto machine = [&] { return std::make_unique<QSettings>(machine_path, QSettings::IniFormat); };
    {
        TGlobal settings(store(), machine(), "/opt/v/");
        settings.set_user_name("Grace");
        // An empty company is a choice too: it must survive the restart and not give way to
        // "Engines Ltd".
        settings.set_user_company("");
    }
    TGlobal again(store(), machine(), "/opt/v/");
    EXPECT_EQ(again.user_name(), "Grace");
    EXPECT_EQ(again.user_company(), "");
}

TEST_F(GlobalTest, SoundChoicesAreKeptAndDamagedOnesFallBackToTheDefaults) {
    {
        TGlobal settings(store(), nullptr, "/opt/v/");
        EXPECT_EQ(settings.sound().sample_rate, 44100);
        settings.set_sound({"/fonts/piano.sf2", "alsa", 48000, 0.5});
        // set_sound also updates the settings returned by synth_settings, with no restart in
        // between.
        EXPECT_EQ(synth_settings().soundfont, "/fonts/piano.sf2");
    }
    TGlobal again(store(), nullptr, "/opt/v/");
    EXPECT_EQ(again.sound().soundfont, "/fonts/piano.sf2");
    EXPECT_EQ(again.sound().audio_driver, "alsa");
    EXPECT_EQ(again.sound().sample_rate, 48000);
    EXPECT_DOUBLE_EQ(again.sound().gain, 0.5);
    {
        QSettings damaged(path(), QSettings::IniFormat);
        // One value is not a number and the other is refused although it is one. Each falls back
        // by itself, so the audio driver is still "alsa".
        damaged.setValue("Sample Rate", "fast");
        damaged.setValue("Gain", "99");
    }
    TGlobal damaged(store(), nullptr, "/opt/v/");
    EXPECT_EQ(damaged.sound().sample_rate, 44100);
    EXPECT_DOUBLE_EQ(damaged.sound().gain, 0.2);
    EXPECT_EQ(damaged.sound().audio_driver, "alsa");
    // These settings outlive the fixture, so they are reset to keep the font and driver out of
    // later tests.
    set_synth_settings({});
}
