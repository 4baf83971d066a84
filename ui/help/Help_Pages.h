#pragma once
// The user guide as the help window uses it, without widgets: the contents from the guide's index
// page, the page that belongs to each window, and the search.
#include <string>
#include <utility>
#include <vector>

struct THelp_Page {
    std::string file;  // "channels.md"
    std::string title; // the page's first "# " heading, or its file name
    std::string text;
};

struct THelp_Topic {
    std::string title;
    std::string file;
};

extern const char* const help_index_page;  // "index.md"
extern const char* const help_how_to_page; // "how-to-use-help.md"

// The links of the index page, "[title](file.md)", in their order.
std::vector<THelp_Topic> help_contents(const std::string& index_text);
// The first "# " heading of a Markdown text; empty when it has none.
std::string help_title(const std::string& markdown);

// The page about a window, from the window's object name ("Wizard", "Aspect_Editor", ...); the index
// for the main window and for any window without a page of its own.
std::string help_page_for_window(const std::string& window_name);

struct THelp_Hit {
    std::string file;
    std::string title;
    std::string line; // the first line that holds the first word
};
// The pages holding every word of the query (without regard to case), in page order; nothing for a
// query without words.
std::vector<THelp_Hit> search_help(const std::vector<THelp_Page>& pages, const std::string& query);

// Every ".md" page of the guide folder (index first); an unreadable folder gives none.
std::vector<THelp_Page> read_help_pages(const std::string& guide_dir);
