/*
 * Checks which credit addresses may be opened, how credit lines are parsed, how memory and version
 * figures are worded, and which splash music file is chosen. Most cases feed literal text or
 * tables straight to the functions; the file-based ones use a missing path and the shipped
 * credits.ini.
 */
#include "About_Figures.h"
#include "Credit_Entries.h"
#include "Splash_Music.h"
#include "Text_File.h"

#include <gtest/gtest.h>

// An address needs a web or mail scheme, in either case, with something after it and no blank
// inside. Other schemes and plain paths are refused.
TEST(Credits, OnlyWebPagesAndMailAddressesOpen) {
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://www.fluidsynth.org/", true},
        {"http://example.org/page", true},
        {"HTTPS://example.org", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"xterm", false},
        {"../Examples/pi.prn", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"https://example.org/a b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(credit_address_opens(c.address), c.opens) << c.address;
}

TEST(Credits, LinesGiveNameAndAddressUntilOnlyBlanksRemain) {
    TText_Reader file = TText_Reader::from_text("Qt | https://www.qt.io/\r\n"
                                                "Only a name |\r\n"
                                                "No bar at all\r\n"
                                                "\r\n"
                                                " Spaced  |  mailto:a@b.org  \r\n"
                                                "\r\n   \r\n");
    auto credits = read_credits(file);
    // The text has seven lines: the blank one between entries is kept as an empty entry, while the
    // two at the end are dropped. The assertion stops the test before a shorter list is indexed.
    ASSERT_EQ(credits.size(), 5u);
    EXPECT_EQ(credits[0].name, "Qt");
    EXPECT_EQ(credits[0].address, "https://www.qt.io/");
    EXPECT_EQ(credits[1].name, "Only a name");
    EXPECT_EQ(credits[1].address, "");
    EXPECT_EQ(credits[2].name, "No bar at all");
    EXPECT_EQ(credits[2].address, "");
    EXPECT_EQ(credits[3].name, "");
    EXPECT_EQ(credits[4].name, "Spaced");
    EXPECT_EQ(credits[4].address, "mailto:a@b.org");
}

TEST(Credits, AMissingFileGivesAnEmptyList) {
    EXPECT_TRUE(read_credits_file("/nonexistent/credits.ini").empty());
}

TEST(Credits, EveryShippedAddressOpens) {
    auto credits = read_credits_file(VELUTONE_DATA_DIR "/credits.ini");
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(credits.empty());
    // An empty address does not open, so a shipped entry without an address, or a blank line
    // between entries, fails here.
    for (const TCredit_Entry& credit : credits)
        EXPECT_TRUE(credit_address_opens(credit.address)) << credit.name;
}

TEST(About_Figures, MemoryFromMeminfo) {
    auto status =
        parse_meminfo("MemTotal:       16000000 kB\nMemFree:  1000 kB\nMemAvailable:    4000000 kB\n");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->total_kb, 16000000u);
    // Memory in use is the total less what is available: 12000000 of 16000000 is 75 percent.
    EXPECT_EQ(status->load_percent, 75);
    // Kernels before MemAvailable: the free memory counts.
    auto old = parse_meminfo("MemTotal: 1000 kB\nMemFree: 900 kB\n");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->load_percent, 10);
    // A total that is missing, zero or not a number gives no result, as no percentage can be
    // formed from it.
    for (const char* broken :
         {"", "MemFree: 10 kB\n", "MemTotal: 0 kB\nMemFree: 0 kB\n", "MemTotal: x kB\nMemFree: 1 kB\n"})
        EXPECT_FALSE(parse_meminfo(broken)) << broken;
}

TEST(About_Figures, Formats) {
    struct Case {
        std::uint64_t kb;
        const char* text;
    } cases[] = {{7, "7 KB"},
                 {999, "999 KB"},
                 {1000, "1,000 KB"},
                 {16384256, "16,384,256 KB"},
                 {123456, "123,456 KB"}};
    // Grouping starts at the fourth digit, hence the pair 999 and 1000.
    for (const Case& c : cases)
        EXPECT_EQ(format_kilobytes(c.kb), c.text);
    EXPECT_EQ(format_percent(42), "42 %");
    EXPECT_EQ(version_line("2.0"), "File Version: 2.0");
}

TEST(Splash_Music, NoMusicWithAProjectAndRelativeNamesFromTheProgramFolder) {
    struct Case {
        const char* setting;
        bool with_project;
        const char* file;
    } cases[] = {
        {"Splash.mid", false, "/usr/share/velutone/Splash.mid"},
        {"Splash.mid", true, ""},
        {"", false, ""},
        {"/home/me/intro.mid", false, "/home/me/intro.mid"},
    };
    // The folder is given with its closing slash. An absolute setting ignores it, and a project or
    // an empty setting gives no file.
    for (const Case& c : cases)
        EXPECT_EQ(splash_music_file(c.setting, "/usr/share/velutone/", c.with_project), c.file) << c.setting;
}
