/*
 * Builds a temporary tree with bin and share/velutone and checks which folder
 * find_program_dir_from picks as Patch.ini files appear. The share copy is written first, so the
 * last check shows bin winning while both exist.
 */
#include "Program_Dir.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(ProgramDir, BesideTheExecutableThenShare) {
    QTemporaryDir root;
    fs::path base = root.path().toStdString();
    fs::create_directories(base / "bin");
    fs::create_directories(base / "share" / "velutone");
    // Both folders exist by now but neither holds Patch.ini: the file decides, not the folder.
    EXPECT_EQ(find_program_dir_from((base / "bin").string()), "");
    std::ofstream(base / "share" / "velutone" / "Patch.ini") << "Piano\n";
    EXPECT_EQ(find_program_dir_from((base / "bin").string()), (base / "share" / "velutone").string() + "/");
    std::ofstream(base / "bin" / "Patch.ini") << "Piano\n";
    EXPECT_EQ(find_program_dir_from((base / "bin").string()), (base / "bin").string() + "/");
}
