#pragma once
// Which music the splash window plays, if any.
#include <string>

// Empty when a project was named at start (the piece itself is about to play) or no file is set; a
// relative name is taken from the program folder, because an installed program starts in any folder.
std::string splash_music_file(const std::string& setting, const std::string& program_dir,
                              bool started_with_project);
