/*
 * Writes the scale list into the program folder or, when that fails with EInOutError, into the
 * user's folder, and returns the path that took it.
 */
#include "Scale_File.h"

#include "Exceptions.h"
#include "Scale_Container.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

const char* const scale_file_name = "Scale.ini";

std::string save_scale_file(const TScale_Container& scales, const std::string& program_dir,
                            const std::string& user_dir) {
    const std::string program_file = program_dir + scale_file_name;
    try {
        scales.save_scales(program_file);
        // An older copy of the user's would otherwise be read in place of what was just written.
        std::error_code ignored;
        if (!user_dir.empty()) fs::remove(user_dir + scale_file_name, ignored);
        return program_file;
    } catch (const EInOutError&) {
        // Without a second folder to try, the caller gets the original error.
        if (user_dir.empty()) throw;
    }
    std::error_code error;
    // An error here is not examined; the save below reports a folder that is missing.
    fs::create_directories(user_dir, error);
    const std::string user_file = user_dir + scale_file_name;
    scales.save_scales(user_file);
    return user_file;
}
