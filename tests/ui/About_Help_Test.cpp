/*
 * Tests the windows around the main one: the credits list, the about box, the help window and the
 * splash screen. The tests share the Window_Test fixture, which supplies the main window, its
 * settings and the program folder. Windows are driven by direct calls, button clicks and menu
 * actions, and the outcome is read back from their public state.
 */
#include "About_Box.h"
#include "Credit.h"
#include "Help_Window.h"
#include "Splash.h"
#include "Window_Fixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

using About_Test = Window_Test;

} // namespace

TEST_F(About_Test, CreditsOpenOnlyWebAndMailAddresses) {
    TCredit credits;
    std::vector<QString> opened;
    // Stands in for handing the address to the desktop, so a row that opens only adds to the list
    // and no browser or mail program starts.
    credits.open_url = [&opened](const QUrl& url) { opened.push_back(url.toString()); };
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {{"https://www.qt.io/", true},
                 {"http://jackaudio.org/", true},
                 {"mailto:someone@example.org", true},
                 {"file:///etc/passwd", false},
                 {"/usr/bin/xterm", false},
                 {"xterm", false},
                 {"", false}};
    for (const Case& c : cases)
        credits.add(std::string("name of ") + c.address, c.address);
    // Row numbers index cases directly, which holds as long as add appends one row for each call.
    for (int row = 0; row < credits.count(); ++row) {
        opened.clear();
        credits.itemClicked(credits.item(row));
        EXPECT_EQ(opened.size(), cases[row].opens ? 1u : 0u) << cases[row].address;
        if (cases[row].opens) {
            EXPECT_EQ(opened.front().toStdString(), cases[row].address);
        }
    }
}

TEST_F(About_Test, ShowsOwnerVersionAndCreditsWhichTheButtonToggles) {
    TAbout about(*settings, main);
    EXPECT_EQ(about.windowTitle(), "About the Velutone");
    EXPECT_EQ(about.label("Label_Owner").text().toStdString(), settings->user_name());
    EXPECT_EQ(about.label("VersionLabel").text(), "File Version: " VELUTONE_TEST_VERSION);
    EXPECT_TRUE(about.label("PhysMem").text().endsWith(" KB"));
    EXPECT_TRUE(about.label("FreeRes").text().endsWith(" %"));
    // The shipped credits.ini: the libraries and the SoundFont.
    EXPECT_GT(about.credits().count(), 3);
    EXPECT_EQ(about.height(), TAbout::short_height);
    EXPECT_FALSE(about.credits_shown());
    about.credits_button().click();
    EXPECT_EQ(about.height(), TAbout::tall_height);
    EXPECT_TRUE(about.credits_shown());
    about.credits_button().click();
    EXPECT_EQ(about.height(), TAbout::short_height);
}

TEST_F(About_Test, HelpOpensThePageOfAWindowAndFindsWords) {
    THelp_Window help(settings->program_dir() + "guide/");
    struct Case {
        const char* window;
        const char* page;
    } cases[] = {{"Main", "index.md"}, {"Wizard", "getting-started.md"}, {"", "index.md"}};
    // The empty window name checks the fallback: it leads to the same page as Main.
    for (const Case& c : cases) {
        help.show_for(c.window);
        EXPECT_EQ(help.current_page(), c.page) << c.window;
    }
    EXPECT_GT(help.contents().count(), 8);
    help.show_search("tonica scale");
    ASSERT_GT(help.search_results().count(), 0);
    help.show_how_to();
    EXPECT_EQ(help.current_page(), "how-to-use-help.md");
    help.close();
}

TEST_F(About_Test, HelpMenuItemsWithoutAddressesOpenTheGuide) {
    // No maker address is configured in a fresh store: the home page is the guide's contents.
    main->action("Quorvane1")->trigger();
    THelp_Window* help = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<THelp_Window*>(window)) help = found;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->current_page(), "index.md");
    // The window found above is read again without a new search, so this item has to turn the page
    // of the open help window, not make another one.
    main->action("Mailtechnicalsupport1")->trigger();
    EXPECT_EQ(help->current_page(), "support.md");
    help->close();
}

TEST_F(About_Test, TheSplashMusicStartsOnceTheSplashHasBeenDrawn) {
    // No SoundFont: the player gives up at once, which is all this needs.
    TSplash_Screen splash(program_dir + "Splash.mid", "");
    // The counterpart without a music file: it is drawn as well but must not report any music, so
    // drawing alone is not what sets the flag.
    TSplash_Screen silent("", "");
    EXPECT_FALSE(splash.music_started());
    splash.show();
    silent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&silent));
    // The music may start some time after the window is exposed; the wait keeps the event loop
    // running until it does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.music_started(); }));
    EXPECT_FALSE(silent.music_started());
    EXPECT_TRUE(splash.timer_running());
}
