#pragma once
// Finds the folder of Patch.ini, Scale.ini and Examples without an installer: beside the executable,
// else ../share/velutone beside it. Ends with a "/" so that file names can be appended; empty when
// neither holds Patch.ini.
#include <string>

std::string find_program_dir();
// The same search from a given executable folder (for tests).
std::string find_program_dir_from(const std::string& executable_dir);
