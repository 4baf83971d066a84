/*
 * Checks where a changed list of scales is written and how the workspace takes it over. The first
 * tests give save_scale_file a program folder and a user folder and look at which one receives
 * Scale.ini and which one user_or_program_file then names. The later tests change the global
 * scale_container() as an editor would, then call tone_scales_edited for OK or tone_scales_kept
 * for Cancel, and compare the selector, the composition and the file.
 */
#include "Scale_File.h"

#include "Exceptions.h"
#include "Scale_Container.h"
#include "Text_File.h"
#include "User_Folders.h"
#include "User_Interface.h"
#include "Workspace_Fixture.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const char* const major_line = "               Major = c:g: 2 2 1 2 2 2 1\r\n";

class Scale_File_Test : public ::testing::Test {
protected:
    // The body runs after all members are built, so root and scales can be used although they are
    // declared further down.
    Scale_File_Test() {
        scales.add_scale("Major", major_scale_definition);
        write_file_atomically(root + "not-a-folder", "a file where a folder should be");
    }
    QTemporaryDir dir;
    std::string root = dir.path().toStdString() + "/";
    std::string program = root + "program/";
    std::string user = root + "user/velutone/";
    // A folder nobody can create files in, root included.
    std::string read_only = root + "not-a-folder/";

    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TScale_Container scales;
};

TEST_F(Scale_File_Test, AWritableProgramFolderKeepsTheFileAndDropsAnOlderUserCopy) {
    fs::create_directories(program);
    fs::create_directories(user);
    write_file_atomically(user + "Scale.ini", "old copy");
    EXPECT_EQ(save_scale_file(scales, program, user), program + "Scale.ini");
    EXPECT_EQ(read_file_bytes(program + "Scale.ini"), major_line);
    // The user's file is preferred when reading, so an old copy left there would hide the one just
    // written to the program folder.
    EXPECT_FALSE(fs::exists(user + "Scale.ini"));
    EXPECT_EQ(user_or_program_file(program, "Scale.ini", user), program + "Scale.ini");
}

TEST_F(Scale_File_Test, AReadOnlyProgramFolderSendsTheFileToTheUserWhereItIsReadFirst) {
    EXPECT_EQ(save_scale_file(scales, read_only, user), user + "Scale.ini");
    EXPECT_EQ(read_file_bytes(user + "Scale.ini"), major_line);
    EXPECT_EQ(user_or_program_file(read_only, "Scale.ini", user), user + "Scale.ini");
    // With no user folder the program's path is returned, even though no file has been written
    // there.
    EXPECT_EQ(user_or_program_file(program, "Scale.ini", ""), program + "Scale.ini");
}

TEST_F(Scale_File_Test, WhenNoFolderTakesTheFileItIsAnInputOutputError) {
    EXPECT_THROW(save_scale_file(scales, read_only, read_only + "user/"), EInOutError);
    EXPECT_THROW(save_scale_file(scales, read_only, ""), EInOutError);
}

class Tone_Scales_Edited_Test : public Workspace_Test {};

TEST_F(Tone_Scales_Edited_Test, OkWritesRefillsAndSelectsTheEditorsRow) {
    // The flag is off at the start, so finding it on below is the work of tone_scales_edited.
    ASSERT_FALSE(workspace->regenerate());
    scale_container().rename_at(2, "Phrygian");
    workspace->tone_scales_edited(2);
    const TWorkspace_Controls& c = workspace->controls();
    EXPECT_EQ(c.tone_scales, (std::vector<std::string>{"Major", "Minor", "Phrygian"}));
    EXPECT_EQ(c.tone_scale_selection, 2);
    EXPECT_EQ(c.tonica_selection, 2); // the scale's own tonica, d
    EXPECT_EQ(workspace->composition().scale(), scale_container().scale_at(2));
    EXPECT_TRUE(workspace->regenerate());
    // Row 2 was Dorian; renaming it keeps the definition, so the line has the new name with the
    // old tonica and steps.
    EXPECT_NE(read("Scale.ini").find("Phrygian = d:a: 2 1 2 2 2 1 2"), std::string::npos);

    scale_container().delete_scale("Phrygian");
    // Only rows 0 and 1 remain, so the editor's row 2 no longer exists and the selection falls
    // back to 0.
    workspace->tone_scales_edited(2);
    EXPECT_EQ(workspace->controls().tone_scale_selection, 0);
    EXPECT_EQ(workspace->composition().scale(), scale_container().scale_at(0));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Tone_Scales_Edited_Test, CancelWritesNothingButNeverLeavesADeletedScaleInThePiece) {
    const std::string before = read("Scale.ini");
    workspace->tone_scale_changed(1);
    workspace->tone_scales_kept();
    EXPECT_EQ(workspace->controls().tone_scale_selection, 1);
    EXPECT_TRUE(workspace->regenerate());

    // Minor moves from row 1 to row 0, so the selection has to follow the scale and not its
    // number.
    scale_container().delete_scale("Major");
    workspace->tone_scales_kept();
    EXPECT_EQ(workspace->controls().tone_scales, (std::vector<std::string>{"Minor", "Dorian"}));
    EXPECT_EQ(workspace->controls().tone_scale_selection, 0); // Minor, still selected

    workspace->tone_scale_changed(1);
    // The name comes back but the entry is a new one, so the composition must be given the scale
    // that is in the container now.
    scale_container().delete_scale("Dorian");
    scale_container().add_scale("Dorian", "d:a: 2 1 2 2 2 1 2");
    workspace->tone_scales_kept();
    EXPECT_EQ(workspace->composition().scale(), scale_container().scale_at(1));
    EXPECT_EQ(read("Scale.ini"), before);
}

TEST_F(Tone_Scales_Edited_Test, AFileThatCannotBeWrittenIsToldAndTheEditsStayInTheSelector) {
    const std::string before = read("Scale.ini");
    // A folder in the file's place cannot be replaced, not even by root.
    fs::remove(path("Scale.ini"));
    fs::create_directories(path("Scale.ini") + "/keep");
    scale_container().rename_at(2, "Phrygian");
    workspace->tone_scales_edited(2);
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a test of the prefix.
    EXPECT_EQ(ui.messages[0].rfind("Cannot write: " + path("Scale.ini") + " due to EInOutError. ", 0), 0u)
        << ui.messages[0];
    EXPECT_EQ(workspace->controls().tone_scales[2], "Phrygian");
    EXPECT_FALSE(before.empty());
}

} // namespace
