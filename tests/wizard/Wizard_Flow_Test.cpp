/*
 * Checks the wizard's page logic and the lookup of its help texts without building a window. The
 * flow tests give TWizard_Flow a predicate that tells which channels are taken, then drive it with
 * a choice, next and back, and read the page, the button states and the help key after each step.
 * The help tests read bracketed sections from text in memory or from the shipped file, with a
 * recording user interface in scope so that reported messages can be compared.
 */
#include "Exceptions.h"
#include "Text_File.h"
#include "User_Interface.h"
#include "Wizard_Flow.h"
#include "Wizard_Help_Text.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// has_notes for a piece whose listed channels hold a Notes vector.
std::function<bool(int)> taken(std::set<int> channels) {
    // The set is captured by value, so the predicate stays valid after the argument it was made
    // from is gone.
    return [channels](int c) { return channels.count(c) > 0; };
}

} // namespace

TEST(Wizard_Channels, TheFirstFreeChannelIsChosenAndTakenOnesAreNotOffered) {
    // Channels count from 1 while the enabled array counts from 0, hence channel - 1 below. With 1
    // and 3 taken the choice is 2, so a gap is used before a higher channel; with 2, 5 and 16
    // taken it is 1.
    struct Case {
        std::set<int> taken;
        int chosen;
    } cases[] = {{{}, 1}, {{1, 2}, 3}, {{1, 3}, 2}, {{2, 5, 16}, 1}};
    for (const Case& c : cases) {
        TChannel_Offer offer = offer_channels(taken(c.taken));
        EXPECT_EQ(offer.chosen, c.chosen);
        for (int channel = 1; channel <= 16; ++channel)
            EXPECT_EQ(offer.enabled[channel - 1], c.taken.count(channel) == 0) << channel;
    }
}

TEST(Wizard_Channels, WithEveryChannelTakenNextStaysDisabled) {
    std::set<int> all;
    for (int c = 1; c <= 16; ++c)
        all.insert(c);
    TWizard_Flow flow(taken(all));
    flow.set_choice(TWizard_Choice::create_track);
    flow.next();
    EXPECT_EQ(flow.page(), TWizard_Page::create_track);
    // Valid channels start at 1, so 0 means that no channel could be chosen.
    EXPECT_EQ(flow.channels().chosen, 0);
    EXPECT_FALSE(flow.next_enabled());
    flow.choose_channel(5);
    EXPECT_FALSE(flow.next_enabled());
}

TEST(Wizard_Flow, CreatingATrackWalksThreePagesAndBackAgain) {
    TWizard_Flow flow(taken({1, 2}));
    EXPECT_EQ(flow.help_key(), "Tab_Start");
    EXPECT_FALSE(flow.back_enabled());
    EXPECT_TRUE(flow.next_enabled());
    EXPECT_FALSE(flow.play_enabled());

    flow.set_choice(TWizard_Choice::create_track);
    flow.next();
    EXPECT_EQ(flow.help_key(), "Tab_Create_Track");
    EXPECT_EQ(flow.channel(), 3);
    EXPECT_TRUE(flow.next_enabled());
    flow.choose_channel(2); // taken: ignored
    EXPECT_EQ(flow.channel(), 3);
    flow.choose_channel(7);
    EXPECT_EQ(flow.channel(), 7);

    flow.next();
    EXPECT_EQ(flow.page(), TWizard_Page::create_2);
    EXPECT_TRUE(flow.vector_list_visible());
    EXPECT_FALSE(flow.next_enabled());
    // Entering the page leaves Next off, a report of false keeps it off, and the report of true
    // turns it on.
    flow.vectors_listed(false);
    EXPECT_FALSE(flow.next_enabled());
    flow.vectors_listed(true);
    EXPECT_TRUE(flow.next_enabled());

    flow.next();
    EXPECT_EQ(flow.page(), TWizard_Page::create_3);
    EXPECT_TRUE(flow.vector_list_visible());
    EXPECT_FALSE(flow.play_enabled());
    flow.vector_dropped();
    EXPECT_TRUE(flow.play_enabled());
    EXPECT_EQ(flow.help_key(), "Finish");

    // Going back from the last page withdraws Play, although a vector was dropped there.
    flow.back();
    EXPECT_EQ(flow.page(), TWizard_Page::create_2);
    EXPECT_FALSE(flow.play_enabled());
    flow.back();
    EXPECT_EQ(flow.page(), TWizard_Page::create_track);
    EXPECT_FALSE(flow.vector_list_visible());
    flow.back();
    EXPECT_EQ(flow.page(), TWizard_Page::start);
    EXPECT_FALSE(flow.back_enabled());
    EXPECT_TRUE(flow.next_enabled());
}

TEST(Wizard_Flow, AChosenFileEnablesPlayAndBackForgetsIt) {
    for (auto [choice, page] : {std::pair{TWizard_Choice::play_vlt, TWizard_Page::play_vlt},
                                std::pair{TWizard_Choice::play_other, TWizard_Page::play_other}}) {
        TWizard_Flow flow(taken({}));
        flow.set_choice(choice);
        flow.next();
        EXPECT_EQ(flow.page(), page);
        EXPECT_TRUE(flow.back_enabled());
        EXPECT_FALSE(flow.next_enabled());
        EXPECT_FALSE(flow.play_enabled());
        flow.choose_file("/music/a.txt");
        EXPECT_TRUE(flow.play_enabled());
        EXPECT_EQ(flow.file(), "/music/a.txt");
        // An empty path counts as no file and takes Play away again.
        flow.choose_file("");
        EXPECT_FALSE(flow.play_enabled());
        flow.choose_file("/music/a.txt");
        flow.back();
        EXPECT_EQ(flow.page(), TWizard_Page::start);
        EXPECT_FALSE(flow.play_enabled());
        EXPECT_EQ(flow.file(), "");
    }
}

TEST(Wizard_Flow, ResetAfterPlayStartsOverFromTheFirstPage) {
    TWizard_Flow flow(taken({}));
    flow.set_choice(TWizard_Choice::create_track);
    // The first next leaves the start page and the second the channel page, where channel 1 is
    // already chosen because none is taken.
    flow.next();
    flow.next();
    flow.vectors_listed(true);
    flow.next();
    flow.vector_dropped();
    flow.reset();
    EXPECT_EQ(flow.page(), TWizard_Page::start);
    EXPECT_FALSE(flow.has_vector());
    EXPECT_FALSE(flow.play_enabled());
    EXPECT_FALSE(flow.back_enabled());
    EXPECT_TRUE(flow.next_enabled());
    flow.back(); // nothing remembered: stays
    EXPECT_EQ(flow.page(), TWizard_Page::start);
}

// Tab_Start stops at [End] and keeps its blank line as an empty string, without the carriage
// returns. Finish has no [End] after it, so the later [Tab_Start] line is plain text to it. Of two
// equal keys the first one is found.
TEST(Wizard_Help_Text, ASectionRunsToEndOrToTheEndOfTheFile) {
    const char* text =
        "[Tab_Start]\r\nHello\r\n\r\nthere\r\n[End]\r\n[Finish]\nWell done\n[Tab_Start]\nnot me\n";
    struct Case {
        const char* key;
        std::vector<std::string> lines;
    } cases[] = {{"Tab_Start", {"Hello", "", "there"}}, {"Finish", {"Well done", "[Tab_Start]", "not me"}}};
    for (const Case& c : cases) {
        TRecording_User_Interface ui;
        TScoped_User_Interface scope(ui);
        TText_Reader file = TText_Reader::from_text(text);
        EXPECT_EQ(wizard_help_text(file, c.key), c.lines) << c.key;
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(Wizard_Help_Text, AMissingKeyIsReportedAndGivesNothing) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    // "tab_start" is not "Tab_Start": keys compare exactly.
    TText_Reader file = TText_Reader::from_text("[tab_start]\nHello\n[End]\n");
    EXPECT_TRUE(wizard_help_text(file, "Tab_Start").empty());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Cannot find index [Tab_Start]"});
}

TEST(Wizard_Help_Text, TheShippedFileHasEveryPageAndTheFinish) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    // VELUTONE_DATA_DIR has to be a string literal, since the file name is joined to it at compile
    // time.
    for (const char* key : {"Tab_Start", "Tab_Play_VLT", "Tab_Play_Other", "Tab_Create_Track", "Tab_Create_2",
                            "Tab_Create_3", "Finish"})
        EXPECT_FALSE(wizard_help_text(VELUTONE_DATA_DIR "/Wizard.txt", key).empty()) << key;
    EXPECT_TRUE(ui.messages.empty());
}

// A missing file throws, unlike a missing key, which is reported as a message and gives no lines.
TEST(Wizard_Help_Text, AMissingFileRaisesTheReadError) {
    EXPECT_THROW(wizard_help_text("/nonexistent/Wizard.txt", "Tab_Start"), EInOutError);
}
