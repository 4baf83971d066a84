/*
 * Checks which folders and files are chosen for the user. SetUp points XDG_DATA_HOME and HOME into
 * the temporary folder before each test body, and TearDown puts the saved values back. The tests
 * then create folders or files there and compare the returned paths, where a folder ends in a
 * slash.
 */
#include "User_Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Points the XDG data and home folders into a temporary folder for one test.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_data_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        old_home_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit().constData(), 1);
        setenv("HOME", dir.filePath("home").toLocal8Bit().constData(), 1);
        QDir().mkpath(dir.filePath("home"));
    }
    void TearDown() override {
        setenv("XDG_DATA_HOME", old_data_.c_str(), 1);
        setenv("HOME", old_home_.c_str(), 1);
    }
    static void touch(const QString& path) {
        // Opening a file for writing creates no folders, so the missing parents are made first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
    std::string old_data_, old_home_;
};

} // namespace

TEST_F(UserFoldersTest, UserDataFolderIsVelutoneInTheXdgDataFolder) {
    EXPECT_EQ(user_data_dir(), dir.filePath("data/velutone/").toStdString());
}

TEST_F(UserFoldersTest, DocumentsAreTheMusicFolderWhenItExistsElseHome) {
    EXPECT_EQ(user_documents_dir(), dir.filePath("home/").toStdString());
    QDir().mkpath(dir.filePath("home/Music"));
    EXPECT_EQ(user_documents_dir(), dir.filePath("home/Music/").toStdString());
}

TEST_F(UserFoldersTest, TheUsersCopyOfAProgramFileWins) {
    const std::string program = dir.filePath("program/").toStdString();
    // Nothing creates the program folder, so this path comes back although no such file exists;
    // only the user's copy has to be there to be chosen.
    EXPECT_EQ(user_or_program_file(program, "Scale.ini"), program + "Scale.ini");
    touch(dir.filePath("data/velutone/Scale.ini"));
    EXPECT_EQ(user_or_program_file(program, "Scale.ini"), user_data_dir() + "Scale.ini");
}
