// The files shipped beside the program must read cleanly and stay in the form the program writes.
#include "Scale_Container.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
// The directory comes from a macro that the build has to define.
const std::string data_dir = VELUTONE_DATA_DIR;
}

// Loads the file, saves it under a temporary name and compares the bytes, so a hand edit that
// changes only spacing or order fails as well.
TEST(DataFiles, ScaleFileIsWhatSaveScalesWrites) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TScale_Container scales;
    scales.load_scales(data_dir + "/Scale.ini");
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    ASSERT_GE(scales.count(), 12);
    EXPECT_EQ(scales.name_at(0), "Major");
    EXPECT_EQ(scales.name_at(1), "Minor");
    std::string written = (std::filesystem::temp_directory_path() / "velutone_scales_test.ini").string();
    scales.save_scales(written);
    EXPECT_EQ(read_file_bytes(written), read_file_bytes(data_dir + "/Scale.ini"));
    std::filesystem::remove(written);
}

TEST(DataFiles, PatchFileNamesEveryProgram) {
    TText_Reader file = TText_Reader::from_file(data_dir + "/Patch.ini");
    int lines = 0;
    while (!file.eof()) {
        // The number in the message counts from 0, so the last of the 128 lines is program 127.
        EXPECT_FALSE(file.read_line().empty()) << "program " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 128);
}
