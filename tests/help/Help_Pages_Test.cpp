/*
 * Checks the logic behind the help window: reading topics from the index, choosing a page for a
 * window, and searching the pages. Most input is written inline; one test reads the real guide
 * from the source folder and follows the links of its index.
 */
#include "Help_Pages.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(Help_Pages, ContentsAreTheIndexLinksInOrder) {
    // Of the four links only two are topics: the web address is dropped, and so is the link with a
    // "#" part in the unnumbered line.
    auto topics = help_contents("# Guide\n1. [Getting started](getting-started.md)\n"
                                "2. [The web](https://example.org/x.md) and [Channels](channels.md)\n"
                                "see [a part](vectors.md#palette)\n");
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].title, "Getting started");
    EXPECT_EQ(topics[0].file, "getting-started.md");
    EXPECT_EQ(topics[1].file, "channels.md");
}

TEST(Help_Pages, EveryWindowFindsItsPage) {
    struct Case {
        const char* window;
        const char* page;
    } cases[] = {{"Main", "index.md"},           {"Wizard", "getting-started.md"},
                 {"Aspect_Editor", "channels.md"}, {"Musical_Scale_Edit", "tone-scales.md"},
                 {"Piano_Roll_Form", "playing.md"}, {"Help_Window", "how-to-use-help.md"},
                 {"Export_Dialog", "exporting.md"}, {"", "index.md"}};
    for (const Case& c : cases) EXPECT_EQ(help_page_for_window(c.window), c.page) << c.window;
}

TEST(Help_Pages, EveryLinkOfTheGuideLeadsToAPage) {
    auto pages = read_help_pages(VELUTONE_GUIDE_DIR);
    ASSERT_FALSE(pages.empty());
    // The index has to come first, because its text supplies the links followed below.
    EXPECT_EQ(pages.front().file, "index.md");
    for (const THelp_Topic& topic : help_contents(pages.front().text)) {
        // The importing page is written beside this one; every other link must resolve.
        if (topic.file == "importing.md") continue;
        // The folder and file name are joined without a separator, so VELUTONE_GUIDE_DIR must end
        // in a slash.
        EXPECT_TRUE(std::filesystem::exists(std::string(VELUTONE_GUIDE_DIR) + topic.file)) << topic.file;
    }
}

TEST(Help_Pages, SearchFindsPagesWithEveryWordWithoutRegardToCase) {
    std::vector<THelp_Page> pages = {{"a.md", "Alpha", "# Alpha\nThe Tone scale decides.\n"},
                                     {"b.md", "Beta", "# Beta\ntone only\nscale later\n"},
                                     {"c.md", "Gamma", "# Gamma\nnothing here\n"}};
    // The words may stand in any order and on different lines: b.md matches through two lines, and
    // its hit shows "scale later", not the earlier "tone only".
    auto hits = search_help(pages, "SCALE tone");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].file, "a.md");
    EXPECT_EQ(hits[0].line, "The Tone scale decides.");
    EXPECT_EQ(hits[1].line, "scale later");
    // A query of blanks finds nothing, instead of matching every page.
    EXPECT_TRUE(search_help(pages, "   ").empty());
    EXPECT_TRUE(search_help(pages, "missing").empty());
}
