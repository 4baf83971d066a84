/*
 * Reads forward to a section's header line, then collects the lines after it for the caller.
 */
#include "Wizard_Help_Text.h"

#include "Text_File.h"
#include "User_Interface.h"

std::vector<std::string> wizard_help_text(TText_Reader& file, const std::string& key) {
    const std::string start = "[" + key + "]";
    for (;;) {
        if (file.eof()) {
            show_message("Cannot find index " + start);
            return {};
        }
        // The search begins at the reader's current position, so a section already read past is
        // not found.
        if (file.read_line() == start) break;
    }
    std::vector<std::string> lines;
    while (!file.eof()) {
        std::string line = file.read_line();
        // Only this marker ends a section early; another "[key]" line before it is returned as
        // text.
        if (line == "[End]") break;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> wizard_help_text(const std::string& path, const std::string& key) {
    TText_Reader file = TText_Reader::from_file(path);
    return wizard_help_text(file, key);
}
