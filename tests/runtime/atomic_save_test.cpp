/*
 * Checks against a real folder that write_file_atomically replaces a file's contents while its
 * links, mode and owner stay, and that neither success nor failure leaves a temporary file. SetUp
 * makes a fresh folder for each test and TearDown reopens and removes it; names() lists what is in
 * it. The permission test saves from a forked child without root rights and judges the outcome by
 * its exit code and by the file itself.
 */
#include "Exceptions.h"
#include "Text_File.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class Atomic_Save : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the name, so leftovers are removed first.
        folder = fs::temp_directory_path() / ("velutone_save_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // A test that stops early can leave folders without write permission, and their contents
        // could not be deleted then. The top folder is opened first because the loop has to read
        // it.
        fs::permissions(folder, fs::perms::owner_all);
        // Links are skipped before asking for a directory, since that question follows the link
        // and would fail on one that points to itself.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_symlink() && entry.is_directory())
                fs::permissions(entry.path(), fs::perms::owner_all);
        fs::remove_all(folder);
    }
    std::string file(const std::string& name) const { return (folder / name).string(); }
    // stat follows links, so this is the mode of the target. The mask drops the file type and
    // keeps the permission and set-id bits.
    static mode_t mode_of(const std::string& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Only the files the test made: no temporary file is left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to be comparable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
};

TEST_F(Atomic_Save, TheFileKeepsItsLinkModeAndOtherNames) {
    write_file_atomically(file("target.vlt"), "old");
    // The target is relative and resolves against the link's own folder, not the current one.
    fs::create_symlink("target.vlt", folder / "link.vlt");
    write_file_atomically(file("link.vlt"), "through the link");
    // Renaming a new file over the link would have turned it into a plain file and left the target
    // old.
    EXPECT_TRUE(fs::is_symlink(folder / "link.vlt"));
    EXPECT_EQ(read_file_bytes(file("target.vlt")), "through the link");

    ::chmod(file("target.vlt").c_str(), 0600);
    write_file_atomically(file("target.vlt"), "private");
    EXPECT_EQ(mode_of(file("target.vlt")), 0600u);

    fs::create_hard_link(folder / "target.vlt", folder / "other name.vlt");
    write_file_atomically(file("target.vlt"), "both names");
    // A new file renamed over one name would leave the other with the old contents, so both names
    // must still lead to the same file.
    EXPECT_EQ(read_file_bytes(file("other name.vlt")), "both names");
    EXPECT_EQ(mode_of(file("other name.vlt")), 0600u);

    // The mask can be read only by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    write_file_atomically(file("new.vlt"), "fresh");
    // With a mask of 022, for example, a new file gets 0644, as from an ordinary open.
    EXPECT_EQ(mode_of(file("new.vlt")), 0666u & ~mask);

    EXPECT_EQ(names(), (std::vector<std::string>{"link.vlt", "new.vlt", "other name.vlt", "target.vlt"}));
}

TEST_F(Atomic_Save, ALongLegalNameIsSaved) {
    // 250 bytes in all, close to the usual limit of 255 for a name. A temporary name formed by
    // adding a longer suffix would not fit.
    const std::string name = std::string(246, 'n') + ".vlt";
    write_file_atomically(file(name), "first");
    // The first save creates the file, the second replaces it; both have to cope with the name.
    write_file_atomically(file(name), "second");
    EXPECT_EQ(read_file_bytes(file(name)), "second");
    EXPECT_EQ(names(), std::vector<std::string>{name});
}

TEST_F(Atomic_Save, WhatIsNoFileIsRefused) {
    fs::create_directories(folder / "folder.vlt");
    EXPECT_THROW(write_file_atomically(file("folder.vlt"), "x"), EInOutError);
    EXPECT_THROW(write_file_atomically(file("missing/x.vlt"), "x"), EInOutError);
    fs::create_symlink("loop.vlt", folder / "loop.vlt");
    EXPECT_THROW(write_file_atomically(file("loop.vlt"), "x"), EInOutError);
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.vlt", "loop.vlt"}));
}

// Permissions bind only a user who is not the superuser: as root, the saves run in a child process that
// has become "nobody".
int save_without_privileges(const std::string& path, const std::string& bytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first: once the user is changed, the process may no longer change its
        // group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // Every path ends in _exit, so the child never returns into the test run and does not
        // flush output buffers copied from the parent.
        try {
            write_file_atomically(path, bytes);
            ::_exit(0);
        } catch (const EInOutError&) {
            ::_exit(1);
        } catch (...) {
            ::_exit(2);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the unprivileged saver can reach the folder at all: a tree whose parent folders only root may
// enter (a build root made with mktemp -d, say) leaves nothing to test.
bool reachable_without_privileges(const fs::path& folder) {
    // Asked in a child because dropping root cannot be undone. access judges by the real user id,
    // which setuid changes too when root calls it.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(::access(folder.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that could not drop its rights also counts as unreachable, so the test is skipped.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(Atomic_Save, PermissionsAreThoseOfTheShell) {
    const bool root = ::geteuid() == 0;
    fs::permissions(folder, fs::perms::all);
    if (!reachable_without_privileges(folder))
        GTEST_SKIP() << "an unprivileged user cannot enter " << folder << " (a parent folder is closed)";
    // As root, the saver is the unprivileged user and the stranger is root. Otherwise both are the
    // current user, who cannot give files away, and the stranger's case is left out.
    const uid_t saver = root ? 65534 : ::geteuid();
    const uid_t stranger = root ? 0 : ::geteuid();
    // A failed ASSERT inside the lambda leaves only the lambda; the test is marked as failed but
    // goes on.
    auto own = [&](const fs::path& path, uid_t owner) {
        if (root) {
            ASSERT_EQ(::lchown(path.c_str(), owner, owner == 0 ? 0 : 65534), 0);
        }
    };
    // The first case must fail although the folder would allow a rename. In the second no
    // temporary file can be made beside the target, so the contents have to be written in place.
    // In the third a replacement file would belong to the saver, while the owner must stay.
    struct Case {
        const char* name;
        mode_t folder_mode, file_mode;
        bool file_of_stranger;
        int result;
        const char* contents;
    } cases[] = {
        {"read-only file", 0755, 0444, false, 1, "old"},
        {"writable file in a read-only folder", 0555, 0644, false, 0, "new"},
        {"a stranger's writable file", 0777, 0666, true, 0, "new"},
    };
    for (const auto& c : cases) {
        if (c.file_of_stranger && !root) continue;
        const fs::path place = folder / c.name;
        fs::create_directories(place);
        const std::string path = (place / "piece.vlt").string();
        // Written while everything is still open; owner and modes are narrowed afterwards.
        write_file_atomically(path, "old");
        own(place, saver);
        own(path, c.file_of_stranger ? stranger : saver);
        ::chmod(path.c_str(), c.file_mode);
        ::chmod(place.c_str(), c.folder_mode);
        fs::permissions(folder, fs::perms::all);
        EXPECT_EQ(save_without_privileges(path, "new"), c.result) << c.name;
        EXPECT_EQ(read_file_bytes(path), c.contents) << c.name;
        struct stat info {};
        ::stat(path.c_str(), &info);
        EXPECT_EQ(info.st_uid, c.file_of_stranger ? stranger : saver) << c.name;
        EXPECT_EQ(info.st_mode & 07777, c.file_mode) << c.name;
        ::chmod(place.c_str(), 0755);
    }
}

} // namespace
