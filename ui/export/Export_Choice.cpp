/*
 * Derives everything the export dialog needs from file names. The extension settles the format
 * through export_kind, and TExport_Choice keeps that result beside the path, so its answers belong
 * to the last set_path. In the other direction, next_export_path builds a name to offer from the
 * project and the last export.
 */
#include "Export_Choice.h"

#include <filesystem>

const char* const export_filter =
    "MIDI file (*.mid *.midi)|*.mid;*.midi|MusicXML score (*.musicxml)|*.musicxml|"
    "Compressed MusicXML score (*.mxl)|*.mxl|WAV audio (*.wav)|*.wav|"
    "FLAC audio (*.flac)|*.flac|Ogg Vorbis audio (*.ogg)|*.ogg;*.oga";

namespace {

std::string lower_extension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of a non-ASCII name can be.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::string audio_caption(const std::string& type) {
    if (type == "wav") return "WAV audio";
    if (type == "flac") return "FLAC audio";
    // Whatever is neither WAV nor FLAC is called Ogg Vorbis, so a further audio type needs a line
    // of its own above.
    return "Ogg Vorbis audio";
}

} // namespace

TExport_Format export_format(const std::string& path) {
    TExport_Format format;
    format.kind = export_kind(path);
    switch (format.kind) {
    case TExport_Kind::midi:
        format.caption = "MIDI file";
        break;
    case TExport_Kind::musicxml:
        // Both score endings share one kind, so the extension is looked at again, in lower case:
        // "Song.MXL" counts as compressed.
        format.caption = lower_extension(path) == ".mxl" ? "Compressed MusicXML score" : "MusicXML score";
        break;
    case TExport_Kind::audio:
        format.caption = audio_caption(audio_file_type(path));
        format.audio = true;
        break;
    case TExport_Kind::none:
        break;
    }
    return format;
}

std::string next_export_path(const std::string& last_export, const std::string& project_file,
                             const std::string& fallback_folder) {
    const std::filesystem::path last(last_export), project(project_file);
    // With a project Waltz in /music, a last export "/out/old.flac" gives "/out/Waltz.flac", and
    // no last export gives "/music/Waltz.wav". The folder is kept even when the last name has no
    // exportable extension; only the ending then falls back to .wav.
    std::filesystem::path folder = last.parent_path();
    if (folder.empty()) folder = project.parent_path();
    if (folder.empty()) folder = fallback_folder;
    const bool exportable = export_kind(last_export) != TExport_Kind::none;
    const std::string extension = exportable ? last.extension().string() : std::string(".wav");
    const std::string name = project.stem().empty() ? std::string("Untitled") : project.stem().string();
    return (folder / (name + extension)).string();
}

std::string replace_question(const std::string& path) {
    return path + " already exists.\rDo you want to replace it?";
}

TExport_Choice::TExport_Choice(std::string path) {
    set_path(path);
}

void TExport_Choice::set_path(const std::string& path, bool chosen_in_file_dialog) {
    path_ = path;
    format_ = export_format(path);
    // Overwritten on every call, so editing a name after the file dialog confirmed it brings the
    // question back.
    confirmed_ = chosen_in_file_dialog;
}

std::string TExport_Choice::format_text() const {
    if (can_export()) return format_.caption;
    return "Name a file ending in .mid, .musicxml, .mxl, .wav, .flac or .ogg";
}
