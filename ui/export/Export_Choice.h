#pragma once
// The export dialog without its widgets: which format a file name asks for, whether the loudness
// switch applies to it, whether Export may be pressed, and when a file about to be replaced needs a
// question first. The dialog only shows this state and hands it the user's edits.
#include "Workspace.h"

#include <string>

// The file dialog's types, in the seam's "Description|*.ext" form; the first extension of the chosen
// type is added to a name typed without one.
extern const char* const export_filter;

// What a file name exports, by its extension without regard to case. caption is empty when the name
// asks for no export format.
struct TExport_Format {
    TExport_Kind kind = TExport_Kind::none;
    std::string caption;
    bool audio = false;
};
TExport_Format export_format(const std::string& path);

// The file the dialog offers: the project's name (or "Untitled") in the folder and with the format of
// the last export, else in the project's folder (or fallback_folder) as WAV audio.
std::string next_export_path(const std::string& last_export, const std::string& project_file,
                             const std::string& fallback_folder);
// The question before a typed name replaces an existing file.
std::string replace_question(const std::string& path);

class TExport_Choice {
public:
    explicit TExport_Choice(std::string path = {});

    // A name typed into the field; chosen_in_file_dialog for one the file dialog gave, which has
    // already asked about replacing an existing file.
    void set_path(const std::string& path, bool chosen_in_file_dialog = false);
    const std::string& path() const { return path_; }
    const TExport_Format& format() const { return format_; }
    // What the field's neighbour says: the format, or which endings export.
    std::string format_text() const;
    bool can_export() const { return format_.kind != TExport_Kind::none; }
    bool normalize_enabled() const { return format_.audio; }
    // A typed name of an existing file replaces it only after a question.
    bool must_ask_to_replace(bool file_exists) const { return file_exists && !confirmed_; }

private:
    std::string path_;
    TExport_Format format_;
    bool confirmed_ = false;
};
