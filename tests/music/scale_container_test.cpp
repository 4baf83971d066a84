/*
 * Checks the list of named scales and its file. Scales enter by add_scale, directly or line by
 * line through load_scales, and are found by name without regard to case. Problems end in one of
 * two ways: as a message to the user interface, which the fixture records, or as an exception to
 * the caller. Loading reports its troubles and falls back on the built-in scales if the trouble
 * left nothing read, while saving throws.
 */
#include "Scale_Container.h"

#include "Note_Names.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, an empty list and a user interface that keeps its messages. The
// scope refers to ui, so ui has to be declared before it.
class Scale_Container_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test name keep runs at the same time from sharing files.
        folder =
            fs::temp_directory_path() / ("velutone-scales-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const char* name) const { return (folder / name).string(); }
    void write(const char* name, const std::string& text) const { write_file_atomically(path(name), text); }

    // Takes the names from the list and not from the scales, since the two can differ after
    // rename_at.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (int i = 0; i < scales.count(); ++i)
            result.push_back(scales.name_at(i));
        return result;
    }

    // The expected message carries the path exactly as it was passed to load_scales.
    std::string troubles(const std::string& file) const {
        return "Troubles when trying to open the tone scales file (" + file +
               "). Make sure that this file is in the same directory as the Velutone.";
    }

    fs::path folder;
    TScale_Container scales;
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

TEST_F(Scale_Container_Test, NamesAreMadeUniqueWithoutRegardToCase) {
    scales.add_scale("Major", major_scale_definition);
    scales.add_scale("Major", major_scale_definition);
    scales.add_scale("Major", major_scale_definition);
    // The number added is the first one free when case is ignored: "major 1" and "major 2" are
    // taken by the scales above, so this becomes "major 3". A number already in the name is not
    // raised but extended, so "MAJOR 1" becomes "MAJOR 1 1".
    scales.add_scale("major", major_scale_definition);
    scales.add_scale("MAJOR 1", major_scale_definition);
    EXPECT_EQ(names(), (std::vector<std::string>{"Major", "Major 1", "Major 2", "major 3", "MAJOR 1 1"}));
    EXPECT_EQ(scales.get_scale("major 2"), scales.scale_at(2));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Scale_Container_Test, AnInvalidDefinitionIsReportedAndNotAdded) {
    scales.add_scale("Odd", "c:g: 2 2 13");
    scales.add_scale("Major", major_scale_definition);
    // The name is made unique before the definition is read, so the message speaks of "Major 1"
    // although no such scale is added.
    scales.add_scale("Major", "c:g: 0");
    EXPECT_EQ(names(), std::vector<std::string>{"Major"});
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Scale \"Odd\" contains invalid data",
                                                     "Scale \"Major 1\" contains invalid data"}));
    // A name that cannot be read is no invalid data of the scale: the caller decides.
    EXPECT_THROW(scales.add_scale("Bad", "H:g: 2"), EMusical_ConversionError);
}

TEST_F(Scale_Container_Test, UnknownNamesAreReported) {
    scales.add_scale("Major", major_scale_definition);
    EXPECT_EQ(scales.get_scale("Dorian"), nullptr);
    scales.delete_scale("Dorian");
    // Deleting ignores case as well: this removes "Major" and leaves no message.
    scales.delete_scale("MAJOR");
    EXPECT_EQ(scales.count(), 0);
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"get_scale: could not find Dorian",
                                                     "delete_scale: could not find Dorian"}));
}

TEST_F(Scale_Container_Test, SavesRightAlignedNamesAndReadsThemBack) {
    scales.add_scale("Major", major_scale_definition);
    scales.add_scale("Minor", minor_scale_definition);
    scales.add_scale("A name longer than twenty", "d:a: 2 1 2 2 2 1 2");
    TMusical_Scale* moved = scales.add_scale("Moved", major_scale_definition);
    // add_scale returns the scale held in the list, so this change reaches the saved file. The
    // tonica 9 is a, and the dominant moves from 7 to 16, modulo 12 the 4 of e.
    moved->set_tonica(9);
    scales.save_scales(path("Scale.ini"));

    // Names are filled up with spaces on the left to 20 columns. A longer name is written in full
    // and pushes its equals sign to the right.
    EXPECT_EQ(read_file_bytes(path("Scale.ini")), "               Major = c:g: 2 2 1 2 2 2 1\r\n"
                                                  "               Minor = a:e: 2 1 2 2 1 2 2\r\n"
                                                  "A name longer than twenty = d:a: 2 1 2 2 2 1 2\r\n"
                                                  "               Moved = a:e: 2 2 1 2 2 2 1\r\n");

    TScale_Container loaded;
    loaded.load_scales(path("Scale.ini"));
    ASSERT_EQ(loaded.count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.name_at(i), scales.name_at(i));
        EXPECT_EQ(loaded.scale_at(i)->format_scale(), scales.scale_at(i)->format_scale());
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Lines without a name too: two of them once became the scales "" and " 1", and the second came back
// from a save as "1".
TEST_F(Scale_Container_Test, ReadingSkipsBlankLinesLeadingWhiteSpaceAndNamelessLines) {
    // The last line has no line end and is still read, and "Lydian=f:c:" shows that the spaces
    // round the equals sign are optional.
    write("Scale.ini", "\n   \t Blues = c:g: 3 2 1 1 3 2\n = c:g: 2 2 1 2 2 2 1\n\n\r\n=a:e: 2 1 2 2 1 2 2\n"
                       "Lydian=f:c: 2 2 2 1 2 2 1");
    scales.load_scales(path("Scale.ini"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Blues", "Lydian"}));
    EXPECT_EQ(scales.scale_at(0)->format_scale(), "c:g: 3 2 1 1 3 2");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Scale_Container_Test, AMissingFileGivesTheBuiltInScalesAndTheMessage) {
    scales.load_scales(path("missing.ini"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Major", "Minor"}));
    EXPECT_EQ(scales.scale_at(0)->format_scale(), major_scale_definition);
    EXPECT_EQ(scales.scale_at(1)->format_scale(), minor_scale_definition);
    EXPECT_EQ(ui.messages, std::vector<std::string>{troubles(path("missing.ini"))});
}

TEST_F(Scale_Container_Test, AnUnreadableLineEndsReadingAndKeepsWhatWasRead) {
    write("Scale.ini",
          "One = c:g: 2 2 1 2 2 2 1\r\nTwo = a:e: 2 1 2 2 1 2 2\r\nThree = q:g: 2\r\nFour = c:g: 7 5\r\n");
    // "q" is no note name, which ends the reading with the message, so the valid fourth line is
    // never added. The built-in scales do not step in, because two scales had been read.
    scales.load_scales(path("Scale.ini"));
    EXPECT_EQ(names(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{troubles(path("Scale.ini"))});
}

TEST_F(Scale_Container_Test, AStepThatIsNoIntegerEndsReadingToo) {
    write("Scale.ini", "Broken = c:g: 2 two 1\r\n");
    scales.load_scales(path("Scale.ini"));
    // Here the first line already fails. The list is still empty at that point, so the built-in
    // scales fill it.
    EXPECT_EQ(names(), (std::vector<std::string>{"Major", "Minor"}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{troubles(path("Scale.ini"))});
}

TEST_F(Scale_Container_Test, InvalidDataSkipsOnlyThatScale) {
    // A step of 12 can be read but is not allowed. add_scale reports that itself and does not
    // throw, so the reading goes on with the next line.
    write("Scale.ini", "One = c:g: 2 2 12\r\nTwo = a:e: 2 1 2 2 1 2 2\r\n");
    scales.load_scales(path("Scale.ini"));
    EXPECT_EQ(names(), std::vector<std::string>{"Two"});
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Scale \"One\" contains invalid data"});
}

TEST_F(Scale_Container_Test, AnEmptyFileLeavesTheListEmptyWithoutMessage) {
    write("Scale.ini", "");
    // A file that opens and holds nothing counts as read, so neither the message nor the built-in
    // scales appear.
    scales.load_scales(path("Scale.ini"));
    EXPECT_EQ(scales.count(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Scale_Container_Test, RenamingAtAPositionListsAndSavesTheNewNameWhileTheScaleKeepsItsOwn) {
    scales.add_scale("Major", major_scale_definition);
    scales.add_scale("Blues", "c:g: 3 2 1 1 3 2");
    // rename_at changes the name in the list, which look-up, saving and deleting go by. The
    // scale's own name() remains "Blues".
    EXPECT_EQ(scales.rename_at(1, "Sad"), "Sad");
    EXPECT_EQ(scales.scale_at(1)->name(), "Blues");
    EXPECT_NE(scales.get_scale("Sad"), nullptr);
    // The new name is made unique against the other entries, so "major" meets "Major" and becomes
    // "major 1". The returned text is the name really given, which may differ from the one asked
    // for.
    EXPECT_EQ(scales.rename_at(1, "major"), "major 1");
    EXPECT_EQ(scales.rename_at(1, "MAJOR 1"), "MAJOR 1"); // its own name does not collide
    scales.save_scales(path("Scale.ini"));
    EXPECT_EQ(read_file_bytes(path("Scale.ini")), "               Major = c:g: 2 2 1 2 2 2 1\r\n"
                                                  "             MAJOR 1 = c:g: 3 2 1 1 3 2\r\n");
    scales.delete_scale("major 1");
    EXPECT_EQ(scales.count(), 1);
}

TEST_F(Scale_Container_Test, AFileThatCannotBeWrittenIsAnInputOutputError) {
    scales.add_scale("Major", major_scale_definition);
    // The folder does not exist, so the file cannot be created. Unlike load_scales, saving passes
    // the error on to its caller.
    EXPECT_THROW(scales.save_scales(path("no-such-folder/Scale.ini")), EInOutError);
}

} // namespace
