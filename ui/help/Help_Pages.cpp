/*
 * Turns a folder of Markdown files into page records and answers lookups by plain text matching.
 * read_help_pages does the disk access and takes each title from help_title; search_help then
 * works on the records it is handed, and help_contents on the text of one page. No pages are kept
 * here between calls, so the caller owns them and decides when to read them again.
 */
#include "Help_Pages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

const char* const help_index_page = "index.md";
const char* const help_how_to_page = "how-to-use-help.md";

namespace {

std::string lower(std::string text) {
    // The parameter is unsigned because std::tolower is undefined for negative values other than
    // EOF, which the bytes of UTF-8 letters can be in a signed char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> words_of(const std::string& query) {
    std::istringstream in(lower(query));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    // The second search can't fail, since a character to keep was just found. "  ab " gives first
    // 2 and last 3, so a length of 2.
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

std::vector<THelp_Topic> help_contents(const std::string& index_text) {
    // A page of the guide: "[title](name.md)"; web addresses and anchors are no pages of it.
    static const std::regex link(R"(\[([^\]]+)\]\(([^)#\s:]+\.md)\))");
    std::vector<THelp_Topic> topics;
    for (auto it = std::sregex_iterator(index_text.begin(), index_text.end(), link);
         it != std::sregex_iterator(); ++it)
        topics.push_back({(*it)[1].str(), (*it)[2].str()});
    return topics;
}

std::string help_title(const std::string& markdown) {
    std::istringstream lines(markdown);
    // rfind from position 0 tests only the start of the line. "## Keys" is passed over because its
    // second character is no space, and trimmed drops the "\r" of a Windows line end.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("# ", 0) == 0) return trimmed(line.substr(2));
    return "";
}

std::string help_page_for_window(const std::string& window_name) {
    // By a part of the name, the first match wins: several windows share a page.
    static const std::pair<const char*, const char*> pages[] = {
        {"Wizard", "getting-started.md"}, {"Aspect", "channels.md"},  {"Channel", "channels.md"},
        {"Scale", "tone-scales.md"},      {"Piano", "playing.md"},    {"Event", "playing.md"},
        {"Preferences", "playing.md"},    {"Plot", "vectors.md"},     {"Text", "importing.md"},
        {"Function", "importing.md"},     {"Number", "importing.md"}, {"Image", "importing.md"},
        {"Transform", "vectors.md"},      {"Editor", "vectors.md"},   {"Help", help_how_to_page},
        {"Csv", "importing.md"},
        {"Export", "exporting.md"},
    };
    // The order of the table decides: "Aspect_Editor" holds both "Aspect" and "Editor" and gets
    // channels.md because "Aspect" stands earlier. Put a specific part before a general one; the
    // match heeds case.
    for (const auto& [part, page] : pages)
        if (window_name.find(part) != std::string::npos) return page;
    return help_index_page;
}

std::vector<THelp_Hit> search_help(const std::vector<THelp_Page>& pages, const std::string& query) {
    const std::vector<std::string> words = words_of(query);
    std::vector<THelp_Hit> hits;
    // all_of is true for an empty range, so without this return a blank query would hit every
    // page.
    if (words.empty()) return hits;
    for (const THelp_Page& page : pages) {
        const std::string text = lower(page.text);
        const bool all = std::all_of(words.begin(), words.end(), [&text](const std::string& word) {
            return text.find(word) != std::string::npos;
        });
        if (!all) continue;
        std::istringstream lines(page.text);
        std::string found;
        // A word holds no white space, so one found in the whole text also lies within a single
        // line, and found is set for each hit.
        for (std::string line; std::getline(lines, line);)
            if (lower(line).find(words.front()) != std::string::npos) {
                found = trimmed(line);
                break;
            }
        hits.push_back({page.file, page.title, found});
    }
    return hits;
}

std::vector<THelp_Page> read_help_pages(const std::string& guide_dir) {
    namespace fs = std::filesystem;
    std::vector<THelp_Page> pages;
    std::error_code error;
    // With the error argument a folder that can't be opened gives an end iterator instead of an
    // exception, and the loop doesn't run.
    for (const auto& entry : fs::directory_iterator(guide_dir, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != ".md") continue;
        std::ifstream file(entry.path());
        std::ostringstream text;
        text << file.rdbuf();
        const std::string name = entry.path().filename().string();
        std::string title = help_title(text.str());
        pages.push_back({name, title.empty() ? name : title, text.str()});
    }
    // The directory gives its entries in no fixed order, and search_help keeps the order it is
    // handed, so the order of the hits is settled here.
    std::sort(pages.begin(), pages.end(), [](const THelp_Page& a, const THelp_Page& b) {
        if ((a.file == help_index_page) != (b.file == help_index_page)) return a.file == help_index_page;
        return a.file < b.file;
    });
    return pages;
}
