/*
 * Pins down the text helpers that parse lines, tokens, numbers and file names, mostly through
 * tables of inputs and expected results. The splitting helpers work in place: they return the
 * piece taken from the front and leave the remainder in the argument, so a caller can loop until
 * the string is empty. The integer check reports through its return value, a global error flag and
 * a message to the user interface, and all three are compared.
 */
#include "String_Functions.h"

#include "User_Interface.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim_Blanks, RemovesEveryControlCodeAndSpaceButKeepsHighBytes) {
    EXPECT_EQ(trim_blanks("\t\x01  a b \r\n"), "a b");
    EXPECT_EQ(trim_blanks("  "), "");
    // The bytes of "é" are above 127 and must not count as blanks.
    EXPECT_EQ(trim_blanks("\xC3\xA9 "), "\xC3\xA9");
    EXPECT_EQ(remove_blanks(" x \t+ 1\x1F*y "), "x+1*y");
}

struct Split_Case {
    std::string line;
    char separator;
    std::string head;
    std::string rest;
};

TEST(Split_At, SplitsAtTheFirstSeparatorAndTrimsBothSides) {
    const Split_Case cases[] = {
        {"Color = 255", '=', "Color", "255"},
        {"  no separator here  ", '=', "no separator here", ""},
        {"a = b = c", '=', "a", "b = c"},
        {"White Noise: melody = 1000", ':', "White Noise", "melody = 1000"},
        {"= value", '=', "", "value"},
        {"", '=', "", ""},
    };
    for (const auto& c : cases) {
        // split_at shortens its argument, so it gets a copy and the table entry stays intact for
        // the failure text.
        std::string line = c.line;
        EXPECT_EQ(split_at(line, c.separator), c.head) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

// A token is a run of letters and digits that begins with a letter. A leading digit is taken
// alone, so "9abc" gives "9" and leaves "abc".
TEST(Next_Token, TakesAWordOrASingleCharacter) {
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"F+[X]", {"F", "+[X]"}}, {"ab12-c", {"ab12", "-c"}}, {"+x", {"+", "x"}}, {"  X1  Y ", {"X1", "Y"}},
        {"9abc", {"9", "abc"}},   {" F ", {"F", ""}},         {"", {"", ""}},     {"Ab_c", {"Ab", "_c"}},
    };
    for (const auto& [input, expected] : cases) {
        std::string s = input;
        EXPECT_EQ(next_token(s), expected.first) << input;
        EXPECT_EQ(s, expected.second) << input;
    }
}

TEST(Count_Items, CountsSplitsUntilEmpty) {
    EXPECT_EQ(count_items("", ','), 0);
    EXPECT_EQ(count_items("a", ','), 1);
    EXPECT_EQ(count_items("a, b ,c", ','), 3);
    // An empty item in the middle counts; a trailing separator leaves nothing to count.
    EXPECT_EQ(count_items("a,,b", ','), 3);
    // The first split takes "a" and leaves an empty rest, which ends the count at 1. In "a,,b" the
    // rest after "a" is ",b", so the empty item is still reached.
    EXPECT_EQ(count_items("a,", ','), 1);
}

struct Range_Case {
    std::string text;
    int low, high;
    int result;
    std::string message; // empty: none
};

// A value above the range also gives the minimum, not the nearest bound: 300 in 0..127 becomes 0.
// Text that is no integer, or one too large such as 99999999999, gets the other message.
TEST(Int_In_Range, AnswersTheValueOrTheMinimumWithItsMessage) {
    const Range_Case cases[] = {
        {"300", 0, 127, 0,
         "value (300) for note should be in the range of [0..127] The minimum value is assumed"},
        {"-1", 0, 127, 0,
         "value (-1) for note should be in the range of [0..127] The minimum value is assumed"},
        {"abc", 1, 16, 1,
         "Value for note should be an integerin the range of [1..16] The minimum value is assumed"},
        {"1.5", 1, 16, 1,
         "Value for note should be an integerin the range of [1..16] The minimum value is assumed"},
        {"", 3, 9, 3,
         "Value for note should be an integerin the range of [3..9] The minimum value is assumed"},
        {"99999999999", 0, 10, 0,
         "Value for note should be an integerin the range of [0..10] The minimum value is assumed"},
        {"0", 0, 127, 0, ""},
        {"127", 0, 127, 127, ""},
        {" 64 ", 0, 127, 64, ""},
        {"-3", -5, 5, -3, ""},
    };
    for (const auto& c : cases) {
        TRecording_User_Interface ui;
        TScoped_User_Interface scope(ui);
        // Starting from the wrong value proves that int_in_range sets the flag on success as well
        // as on failure.
        range_error = c.message.empty(); // the opposite of what must come out
        EXPECT_EQ(int_in_range(c.text, c.low, c.high, "note"), c.result) << c.text;
        EXPECT_EQ(range_error, !c.message.empty()) << c.text;
        if (c.message.empty())
            EXPECT_TRUE(ui.messages.empty()) << c.text;
        else
            EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.text;
    }
}

TEST(Join_Path, JoinsWithOneSeparator) {
    EXPECT_EQ(join_path("/data/Examples", "pi.prn"), "/data/Examples/pi.prn");
    EXPECT_EQ(join_path("/data/Examples/", "pi.prn"), "/data/Examples/pi.prn");
    EXPECT_EQ(join_path("", "pi.prn"), "pi.prn");
    EXPECT_EQ(join_path(" dir", "file "), "dir/file");
}

TEST(Strip_Extension, DropsOnlyTheLastExtensionOfTheFileName) {
    EXPECT_EQ(strip_extension("song.vlt"), "song");
    EXPECT_EQ(strip_extension("archive.tar.gz"), "archive.tar");
    // The only dot belongs to the directory, so nothing may be cut.
    EXPECT_EQ(strip_extension("old.dir/README"), "old.dir/README");
    EXPECT_EQ(strip_extension(" tree.l "), "tree");
    EXPECT_EQ(strip_extension(""), "");
}

} // namespace
