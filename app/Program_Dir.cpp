/*
 * Asks the system for the running executable's path and takes the first candidate folder that
 * holds Patch.ini.
 */
#include "Program_Dir.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string find_program_dir_from(const std::string& executable_dir) {
    std::error_code error;
    for (fs::path candidate : {fs::path(executable_dir), fs::path(executable_dir) / ".." / "share" / "velutone"}) {
        if (fs::exists(candidate / "Patch.ini", error)) {
            std::string dir = fs::weakly_canonical(candidate, error).string();
            // An empty path stays empty, since a "/" added to it would name the root folder.
            return dir.empty() || dir.back() == '/' ? dir : dir + "/";
        }
    }
    return "";
}

std::string find_program_dir() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Without a known executable there is no place to start from.
    if (error) return "";
    return find_program_dir_from(executable.parent_path().string());
}
