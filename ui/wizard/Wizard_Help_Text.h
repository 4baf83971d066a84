#pragma once
// The wizard's help texts from "Wizard.txt": a section starts with a line "[key]" and runs to a line
// "[End]" or the end of the file.
#include <string>
#include <vector>

class TText_Reader;

// The lines of the section; a key the file lacks shows "Cannot find index [key]" and gives nothing.
std::vector<std::string> wizard_help_text(TText_Reader& file, const std::string& key);
// The same from the file at path; a file that cannot be read raises EInOutError.
std::vector<std::string> wizard_help_text(const std::string& path, const std::string& key);
