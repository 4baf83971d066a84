/*
 * Turns the music setting into a path; a relative one is appended to program_dir without a
 * separator, so the folder must end in a slash.
 */
#include "Splash_Music.h"

std::string splash_music_file(const std::string& setting, const std::string& program_dir,
                              bool started_with_project) {
    if (started_with_project || setting.empty()) return "";
    if (setting.front() == '/') return setting;
    return program_dir + setting;
}
