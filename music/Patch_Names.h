#pragma once
// The 128 instrument names indexed by program number. The workspace fills them from "Patch.ini";
// until then each entry is its number in decimal. An entry may be empty.
#include <array>
#include <string>

using TPatch_Names = std::array<std::string, 128>;

// The one table of the program.
TPatch_Names& patch_names();
// Every entry becomes its program number in decimal.
void reset_patch_names();
