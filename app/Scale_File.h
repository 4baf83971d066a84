#pragma once
// Writing the tone-scale file "Scale.ini". It ships in the program folder, but a program installed
// where the user may not write keeps the user's edited copy in the user's data folder, and that copy
// is the one read at the next start (user_or_program_file).
#include <string>

class TScale_Container;

extern const char* const scale_file_name; // "Scale.ini"

// Both folders end with "/"; an empty user_dir is no folder. Writes the list into the program folder, else
// into the user's data folder (created when needed), and returns the path written. EInOutError when neither
// takes it; the files there stay as they were.
std::string save_scale_file(const TScale_Container& scales, const std::string& program_dir,
                            const std::string& user_dir);
