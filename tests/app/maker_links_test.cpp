/*
 * Runs maker_link over a table of menu items and configured addresses and compares the three
 * results it can give: an address to open, a help page, or the examples folder. Each row expects
 * exactly one of them, so a setting that is refused must leave the address empty and yield the
 * fallback.
 */
#include "Maker_Links.h"

#include <gtest/gtest.h>

TEST(Maker_Links, ConfiguredAddressesOpenElseTheGuideOrTheExamples) {
    using I = TMaker_Item;
    struct Case {
        I item;
        const char* web;
        const char* support;
        const char* address;
        const char* help_page;
        bool examples;
    } cases[] = {
        {I::home_page, "", "", "", "index.md", false},
        {I::home_page, "https://velutone.org", "", "https://velutone.org", "", false},
        {I::home_page, "file:///etc", "", "", "index.md", false},
        {I::technical_support, "", "", "", "support.md", false},
        {I::technical_support, "", "help@velutone.org", "mailto:help@velutone.org", "", false},
        {I::technical_support, "", "mailto:help@velutone.org", "mailto:help@velutone.org", "", false},
        {I::technical_support, "", "nobody", "", "support.md", false},
        {I::other_examples, "", "", "", "", true},
        {I::other_examples, "https://velutone.org/", "", "https://velutone.org/links/contrib.shtml", "",
         false},
        {I::other_examples, "xterm", "", "", "", true},
    };
    for (const Case& c : cases) {
        TMaker_Link link = maker_link(c.item, c.web, c.support);
        // The rows have no names, so both settings are printed to tell which one failed.
        EXPECT_EQ(link.address, c.address) << c.web << c.support;
        EXPECT_EQ(link.help_page, c.help_page) << c.web << c.support;
        EXPECT_EQ(link.examples_folder, c.examples) << c.web << c.support;
    }
}
