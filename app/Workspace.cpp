/*
 * Carries out the commands of the main window on one piece and tells the views what to show again.
 * Edited values go to controls_ and, when usable, to piece_; compose() reads the controls back,
 * selects the scale and its tonic and fills events_, from which playback, the MIDI file, the audio
 * and the score are made. regenerate_ decides whether compose() builds that list anew or leaves
 * the present one. The vectors are handed in from outside and the channels refer to them, so the
 * channels are reset before the vectors are freed. Loading a project first makes a new piece and
 * then reads into it.
 */
#include "Workspace.h"

#include "Checked.h"
#include "Colors.h"
#include "MIDI_Out_File.h"
#include "MusicXML_Writer.h"
#include "Note_Names.h"
#include "Number_Text.h"
#include "Patch_Names.h"
#include "Pitch_Spelling.h"
#include "Project_File.h"
#include "Scale_Container.h"
#include "Scale_File.h"
#include "String_Functions.h"
#include "User_Folders.h"
#include "Vector_Info.h"
#include "Window_Messages.h"
#include "synth/Synth_Port.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>

const char* const application_title = "a Velutone";
// The index is the exponent of the denominator: entry 2 is 2 to the power 2, "4". The selector,
// piece_.denominator_index and measure_length() count in the same way, so the order here must not
// change.
const std::array<const char*, 6> denominator_texts = {"1", "2", "4", "8", "16", "32"};

namespace {

const char* const project_filter = "Velutone file (*.vlt)|*.vlt";
// The filter only offers the kinds. What is written follows from the extension of the path that
// comes back, see export_kind().
const char* const save_filter = "Velutone file (*.vlt)|*.vlt|MIDI file (*.mid)|*.mid|WAV audio (*.wav)|*.wav";

const char* const no_sound_card_text =
    "Your computer does not have any sound card. You can create music, but you cannot play it. However, "
    "you can create a MIDI file and play the music on another machine.";
const char* const no_free_port_text =
    "There are no MIDI ports to output music to. Please check whether you have another program (e.g. a MIDI "
    "sequencer) that occupies all MIDI ports. Close that program, or free at least one MIDI port and try "
    "again.";
const char* const no_music_text =
    "I am Sorry, but there is no music to be played. In order to create music, you should at least assign a "
    "vector to one note button in one of the MIDI Channels. \rIf you have not yet created a vector select a "
    "vector or fractal from the front panel and click on it.\rNext drag the newly created vector to the notes "
    "button and drop it over there. Then press play.";
const char* const save_question = "Your file has changed. Do you want to save the changes?";

std::string file_part(const std::string& path) { return std::filesystem::path(path).filename().string(); }
std::string folder_part(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

} // namespace

// The extension decides, without regard to case: "Song.MID" becomes ".mid" and is a MIDI export.
// What none of the tests recognises is TExport_Kind::none, which write_file() takes as a project.
TExport_Kind export_kind(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".mid" || extension == ".midi") return TExport_Kind::midi;
    if (!audio_file_type(path).empty()) return TExport_Kind::audio;
    if (extension == ".musicxml" || extension == ".mxl") return TExport_Kind::musicxml;
    return TExport_Kind::none;
}

namespace {

// Builds the one sentence used for failed writes and failed loads: what was tried, the path, the
// class of the error and its own text.
std::string error_report(const char* what, const std::string& path, const std::exception& error) {
    return std::string(what) + path + " due to " + error_class_name(error) + ". " + error.what();
}

} // namespace

std::string write_error_text(const std::string& path, const std::exception& error) {
    return error_report("Cannot write: ", path, error);
}

namespace {

// Restores the window's busy cursor and gauges however a command ends.
template <class F> struct TFinally {
    F action;
    // A destructor is noexcept by default: an action that lets an exception out ends the program.
    ~TFinally() { action(); }
};
// Before C++20 an aggregate has no deduction of its own. This guide allows TFinally
// restore{lambda}, where the lambda's type cannot be written down.
template <class F> TFinally(F) -> TFinally<F>;

} // namespace

TWorkspace::TWorkspace(TGlobal& settings, TVector_Container& vectors)
    : settings_(settings), vectors_(vectors), vector_list_(vectors), player_(events_) {
    caption_ = application_title;
}

// The player stops before its ports are closed, and the channels let go of their vectors last,
// when nothing plays from them any more. The vectors themselves are left to their owner.
TWorkspace::~TWorkspace() {
    if (player_.running()) player_.stop();
    player_.close_ports();
    composition_.reset_channels();
}

// Aspects count from 0, so 1 is "Duration"; a number outside 0..3 gives an empty name instead of
// reading past the array.
std::string TWorkspace::aspect_name(int aspect) {
    static const char* const names[] = {"Notes", "Duration", "Speed", "Time"};
    return aspect >= 0 && aspect < 4 ? names[aspect] : "";
}

// The order matters. detect_ports() may still choose the MIDI out port that set_sync_port() takes
// at the end, and the scale list has to be filled before new_piece() looks for "Major" in it.
void TWorkspace::start_up() {
    creating_ = true;
    color_palette().set_color_count(settings_.colors_setting());
    set_transport(false);
    detect_ports();
    load_patch_names(settings_.program_dir() + "Patch.ini");
    try {
        // A tone scale the user edited lives in their own folder, the program folder may be read-only.
        load_tone_scales(user_or_program_file(settings_.program_dir(), scale_file_name, settings_.user_data_dir()));
    } catch (const std::exception& error) {
        show_message(error.what());
    }
    // Loading the scales went through changed(). The mark is cleared so that new_piece() does not
    // ask about saving a piece nobody has made yet.
    vector_list_.set_modified(false);
    sync_on_ = false;
    regenerate_ = false;
    new_piece();
    player_.set_sync_port(settings_.midi_out_port());
    creating_ = false;
}

// ---- pieces and files ---------------------------------------------------------------------------

bool TWorkspace::new_piece() {
    // Comes before anything is cleared: after Cancel, or a save that failed, the present piece is
    // still complete and the caller gets false.
    if (!query_save()) return false;
    // Before the vectors go, so that nothing shows them any more.
    notify([](TWorkspace_View& v) { v.piece_cleared(); });
    file_name_.clear();
    caption_ = application_title;
    notify([](TWorkspace_View& v) { v.caption_changed(); });
    // The channels let go of their vectors before the vectors are freed.
    reset_channels();
    vectors_.cleanup();
    vector_list_.redraw();
    notify([](TWorkspace_View& v) { v.vectors_changed(); });
    default_settings();
    show_settings();
    select_scale_by_name("Major");
    // default_settings() reports a change like an edit does. A new piece has nothing to save, so
    // the mark is taken back here, after the last step that could set it.
    vector_list_.set_modified(false);
    regenerate_ = false;
    return true;
}

// Channels count from 1 to 16. Whether a channel sounds is kept by the player and not by the
// composition, so both are reset before the rows are shown again.
void TWorkspace::reset_channels() {
    composition_.reset_channels();
    for (int c = 1; c <= 16; ++c) player_.set_channel_on(c, true);
    composition_.set_current_channel(1);
    for (int c = 1; c <= 16; ++c) notify([c](TWorkspace_View& v) { v.channel_row_changed(c); });
}

// Sets the controls first and lets read_settings_controls() carry them into piece_ and events_, so
// that these agree. Selection 2 is "4", which makes ten measures of 4/4: 10 * 32 = 320
// thirty-second notes.
void TWorkspace::default_settings() {
    controls_.beats_text = "4";
    controls_.denominator_selection = 2;
    controls_.measures_text = "10";
    piece_.tempo = 256;
    controls_.tempo_position = 256;
    read_settings_controls();
    vector_list_.compute_global_ranges(false);
    transport_.global_down = false;
    transport_.global_hint = "Switch global on";
    notify([](TWorkspace_View& v) { v.transport_changed(); });
    changed();
}

// True means that the caller may discard the piece: it was unchanged, the user declined to save,
// or save() wrote a project. Cancel, and a save that did not succeed, give false.
bool TWorkspace::query_save() {
    if (!modified()) return true;
    switch (ask_question(save_question, TButtons::yes_no_cancel, TAnswer::cancel)) {
    case TAnswer::yes: return save();
    case TAnswer::no: return true;
    default: return false;
    }
}

bool TWorkspace::save() {
    std::string path = file_name_;
    if (path.empty()) {
        // Only a project keeps the piece, so that is what a first Save asks for.
        auto chosen =
            user_interface().choose_file_to_save("Save As", project_filter, settings_.last_dir(), "");
        if (!chosen) return false;
        // The path is not stored in file_name_ here. write_file() does that once the project is
        // written, so a failed first save leaves the piece without a name.
        path = *chosen;
    }
    notify([](TWorkspace_View& v) { v.busy(true); });
    TFinally restore{[this] { notify([](TWorkspace_View& v) { v.busy(false); }); }};
    // A save that failed, or that only exported, must not let the unsaved-changes question go on to
    // discard the piece.
    return write_file(path) && export_kind(path) == TExport_Kind::none;
}

// Unlike save(), this also returns true after an export, because no caller is meant to discard the
// piece on its result. The folder is remembered even when the write fails; the recent files take a
// project only after it was written.
bool TWorkspace::save_as() {
    auto path = user_interface().choose_file_to_save("Save As", save_filter, settings_.last_dir(), file_part(file_name_));
    if (!path) return false;
    notify([](TWorkspace_View& v) { v.busy(true); });
    TFinally restore{[this] { notify([](TWorkspace_View& v) { v.busy(false); }); }};
    settings_.last_dir() = folder_part(*path);
    if (!write_file(*path)) return false;
    if (export_kind(*path) == TExport_Kind::none) push_recent_file(*path);
    return true;
}

// The result tells that a file was chosen, not that it could be read: load_project() shows its own
// error and then leaves a new piece.
bool TWorkspace::open() {
    if (!query_save()) return false;
    auto path = user_interface().choose_file_to_open("Open", project_filter, settings_.last_dir());
    if (!path) return false;
    settings_.last_dir() = folder_part(*path);
    // The player must be off before load_project() resets the channels and frees the vectors of
    // the old piece.
    stop();
    load_project(*path);
    push_recent_file(*path);
    return true;
}

// Works like open(), but leaves the last folder and the recent files alone, so that a look at the
// examples does not move the user's next Open into the program folder.
bool TWorkspace::open_example() {
    if (!query_save()) return false;
    auto path = user_interface().choose_file_to_open("Open example Velutone file", project_filter,
                                                    settings_.program_dir() + "Examples");
    if (!path) return false;
    stop();
    load_project(*path);
    return true;
}

void TWorkspace::push_recent_file(const std::string& path) {
    auto& files = settings_.recent_files();
    if (files[0] == path) return;
    // Runs from the end so that an entry is copied before it is overwritten. With four places, A B
    // C D and a new E become E A B C, and D drops out.
    for (size_t i = files.size() - 1; i > 0; --i) files[i] = files[i - 1];
    files[0] = path;
    notify([](TWorkspace_View& v) { v.recent_files_changed(); });
}

void TWorkspace::update_caption(const std::string& path) {
    caption_ = std::string(application_title) + " - " + file_part(path);
    notify([](TWorkspace_View& v) { v.caption_changed(); });
}

bool TWorkspace::write_file(const std::string& path) {
    // Reading a vector list leaves the extended flavour off, so it is switched on again for each
    // write.
    vector_info().extended_format = true;
    try {
        // An export is a copy of the music: the piece stays the project it was, with its own name.
        switch (export_kind(path)) {
        case TExport_Kind::midi:
            return export_midi(path);
        case TExport_Kind::audio:
            return export_audio(path);
        case TExport_Kind::musicxml:
            return export_musicxml(path);
        case TExport_Kind::none:
            break;
        }
        write_project(path);
        // Reached only when the write did not throw: after a failure the piece keeps its earlier
        // name and caption. The exports have returned above and never get here.
        file_name_ = path;
        update_caption(path);
        return true;
    } catch (const std::exception& error) {
        show_message(write_error_text(path, error));
        return false;
    }
}

// The text is built completely before save() is given the path, so an exception while building
// leaves an existing file untouched. The modified mark goes last, and a piece that could not be
// saved still counts as changed. The call needs its leading "::", because this method hides the
// free function of the same name.
void TWorkspace::write_project(const std::string& path) {
    TText_Writer file;
    ::write_project(file, piece_settings(), vectors_, composition_);
    file.save(path);
    vector_list_.set_modified(false);
}

// Called before an export composes, since the player's timer reads the event list that compose()
// replaces. It pauses instead of stopping: the ports stay open and playing_ stays true, so the
// next Play goes on from the beginning.
void TWorkspace::hold_player() {
    if (!playing_) return;
    pause();
    rewind();
}

TPiece_Settings TWorkspace::piece_settings() const {
    // The names come from the lists' selections, whose entries are the names.
    auto chosen = [](const std::vector<std::string>& list, int selection) {
        // A selection of -1, or one past the end, means that nothing is chosen and gives an empty
        // name.
        return selection >= 0 && selection < static_cast<int>(list.size()) ? list[static_cast<size_t>(selection)]
                                                                           : std::string();
    };
    TPiece_Settings settings = piece_;
    // The Global mode is kept in vector_info(), so piece_ has to be completed with it here.
    settings.global = vector_info().global_range;
    settings.soundcard = chosen(controls_.soundcards, controls_.soundcard_selection);
    settings.tone_scale = chosen(controls_.tone_scales, controls_.tone_scale_selection);
    settings.tonica = chosen(controls_.tonicas, controls_.tonica_selection);
    return settings;
}

// Composes anew in any case, so that the file holds the settings as they are now. When there is no
// music, compose() has already said so and no file is written.
bool TWorkspace::export_midi(const std::string& path) {
    hold_player();
    regenerate_ = true;
    if (!compose()) return false;
    TMIDI_Out_File(path).write_midi_file(events_);
    return true;
}

bool TWorkspace::export_musicxml(const std::string& path) {
    regenerate_ = true;
    if (!compose()) return false;
    // Looked up after compose(), which has put the selected scale and tonic into the composition.
    // Without a scale the signature stays at 0 fifths, no sharps and no flats.
    int fifths = 0;
    if (const TMusical_Scale* scale = composition_.scale()) {
        // One flag for each pitch class, counted in semitones from C = 0 to B = 11; together with
        // the tonic they are what key_fifths() chooses the signature from.
        std::array<bool, 12> members{};
        for (int n = 0; n < 12; ++n) members[static_cast<size_t>(n)] = scale->is_member(n);
        fifths = key_fifths(scale->tonica(), members);
    }
    // The title comes from the project's name and not from the export's path, so exporting under
    // another name does not rename the music.
    const std::string title = file_name_.empty() ? std::string("Untitled") : strip_extension(file_part(file_name_));
    write_musicxml(path, make_score(events_, fifths), title);
    return true;
}

// Gathers what the rendering needs into one job: the options, the MIDI file as bytes and the muted
// channels. An empty result means that there was no music, which compose() has reported; a missing
// SoundFont throws.
std::optional<TWorkspace::TAudio_Export> TWorkspace::prepare_audio_export() {
    hold_player();
    regenerate_ = true;
    if (!compose()) return std::nullopt;
    TAudio_Export job;
    job.options.soundfont = find_soundfont();
    if (job.options.soundfont.empty())
        throw EMIDI_Port_Error("No SoundFont is installed for the Velutone synthesizer (Debian package "
                               "fluid-soundfont-gm)");
    job.options.normalize = normalize_audio_;
    job.options.sample_rate = synth_settings().sample_rate;
    job.options.gain = synth_settings().gain;
    // The exported MIDI file itself, so that the audio follows its tempo exactly.
    job.piece.midi_file = midi_file_bytes(events_);
    // Channel c is bit c - 1, and a set bit means muted: with only channel 10 off the mask is 1 <<
    // 9 = 512.
    for (int c = 1; c <= 16; ++c)
        if (!player_.channel_on(c)) job.piece.muted_channels |= static_cast<std::uint16_t>(1u << (c - 1));
    return job;
}

// False without an exception means that there was nothing to play or that render_audio() itself
// returned false; write_file() passes it on without a message of its own.
bool TWorkspace::export_audio(const std::string& path, const TRender_Progress& progress) {
    const auto job = prepare_audio_export();
    if (!job) return false;
    return render_audio(job->piece, job->options, path, render_report_, progress);
}

bool TWorkspace::load_project(const std::string& path) {
    // The callers have already asked about unsaved changes. With the mark cleared, new_piece()
    // does not ask a second time and cannot be cancelled halfway.
    vector_list_.set_modified(false);
    regenerate_ = false;
    new_piece();
    try {
        check_project_file(path);
        TText_Reader file = TText_Reader::from_file(path);
        read_project(file);
        show_settings();
        composition_.set_current_channel(1);
        notify([](TWorkspace_View& v) { v.channel_row_changed(1); });
        // Showing and applying the settings is no edit: the piece equals the file at this point.
        // The events still belong to the time before the load, so regenerate_ is set.
        vector_list_.set_modified(false);
        regenerate_ = true;
        file_name_ = path;
        update_caption(path);
        return true;
    } catch (const std::exception& error) {
        show_message(error_report("Cannot load: ", path, error));
        // The read may have stopped in the middle. What it left is replaced by a new piece, and
        // clearing the mark first keeps the save question away.
        vector_list_.set_modified(false);
        new_piece();
        return false;
    }
}

void TWorkspace::read_project(TText_Reader& file) {
    ::read_project(file, vectors_, composition_, [this](const TGlobal_Read& global) {
        apply_global_read(global);
        // A missing key counts as off. The mode is switched on at this point because the vectors
        // are in by now and the shared ranges can cover them, while the channels are not bound
        // yet.
        if (global.global.value_or(false)) {
            vector_list_.compute_global_ranges(true);
            transport_.global_down = true;
            transport_.global_hint = "Switch global off";
        }
        notify([](TWorkspace_View& v) { v.transport_changed(); });
        vector_list_.redraw();
        notify([](TWorkspace_View& v) { v.vectors_changed(); });
    });
}

// Keys that the file lacks leave the values that new_piece() has set: without a tempo it stays
// 256. Beats and measures are taken over unchecked here; compose() tests them when it reads the
// controls back.
void TWorkspace::apply_global_read(const TGlobal_Read& read) {
    if (read.tempo) piece_.tempo = *read.tempo;
    if (read.beats) piece_.beats = *read.beats;
    if (read.denominator_index) piece_.denominator_index = *read.denominator_index;
    if (read.measures) piece_.measures = *read.measures;
    if (read.global && !*read.global) {
        vector_list_.compute_global_ranges(false);
        transport_.global_down = false;
        transport_.global_hint = "Switch global on";
    }
    if (read.soundcard && !controls_.soundcards.empty()) {
        // A sound card that this computer does not have falls back to the first entry, index 0.
        int found = 0;
        for (size_t i = 0; i < controls_.soundcards.size(); ++i)
            if (controls_.soundcards[i] == *read.soundcard) found = static_cast<int>(i);
        controls_.soundcard_selection = found;
    }
    select_scale_by_name(read.tone_scale, read.transposition);
}

// Adds the vectors of another project to the present piece; its settings and channels are not
// taken over.
void TWorkspace::load_vectors() {
    auto path = user_interface().choose_file_to_open("Load vectors", project_filter, settings_.last_dir());
    if (!path) return;
    stop();
    settings_.last_dir() = folder_part(*path);
    // As in a project read, the vectors are read with the Global mode off; a mode that was on is then
    // switched on again so that the shared ranges cover the added vectors too.
    const bool global = vector_info().global_range;
    vector_list_.compute_global_ranges(false);
    try {
        TText_Reader file = TText_Reader::from_file(*path);
        // Has to be read although its result is dropped: the section stands before the vectors in
        // the file, and its key "Extended" decides the flavour in which they are read.
        read_global_section(file, true);
        read_vector_list(file, vectors_);
    } catch (const std::exception& error) {
        show_message(error.what());
    }
    // Placed after the catch, so the earlier mode also returns when the read has failed.
    vector_list_.compute_global_ranges(global);
    vector_list_.redraw();
    notify([](TWorkspace_View& v) { v.vectors_changed(); });
    set_modified();
}

// ---- settings --------------------------------------------------------------------------------------

void TWorkspace::load_patch_names(const std::string& path) {
    // Done before the file is opened: if that fails, the state after the reset is what remains,
    // and the message below describes it.
    reset_patch_names();
    try {
        TText_Reader file = TText_Reader::from_file(path);
        // A shorter file leaves the remaining programs without a name.
        for (size_t n = 0; n < 128; ++n) patch_names()[n] = file.read_line();
    } catch (const EInOutError&) {
        show_message("Error while opening the file with names of the patches (" + path +
                     "). This file must be in your directory " + settings_.program_dir() +
                     ". The patches don't have names now, but " + "just numbers.");
    }
}

// controls_.tone_scales runs parallel to scale_container(): one index serves both, and the
// selection methods rely on that. With an empty list the selection is -1, and select_first_scale()
// throws.
void TWorkspace::load_tone_scales(const std::string& path) {
    scale_container().load_scales(path);
    controls_.tone_scales.clear();
    for (int i = 0; i < scale_container().count(); ++i) controls_.tone_scales.push_back(scale_container().name_at(i));
    controls_.tone_scale_selection = controls_.tone_scales.empty() ? -1 : 0;
    select_first_scale();
}

void TWorkspace::select_first_scale() {
    int selection = controls_.tone_scale_selection;
    if (selection < 0 || selection >= scale_container().count())
        throw EApplication_Error(format_text("Could not select scale #%d", selection));
    changed();
    composition_.set_scale(scale_container().scale_at(selection));
}

// A failed save is only reported. The edited list is in memory and is used for the rest of the
// session, with the scale at row selected.
void TWorkspace::tone_scales_edited(int row) {
    try {
        save_scale_file(scale_container(), settings_.program_dir(), settings_.user_data_dir());
    } catch (const std::exception& error) {
        show_message(write_error_text(settings_.program_dir() + scale_file_name, error));
    }
    changed();
    refill_tone_scales(row);
}

void TWorkspace::tone_scales_kept() {
    // A scale the editor changed sounds different even when the list looks the same.
    regenerate_ = true;
    std::vector<std::string> names;
    for (int i = 0; i < scale_container().count(); ++i) names.push_back(scale_container().name_at(i));
    const int selection = controls_.tone_scale_selection;
    const bool valid = selection >= 0 && selection < scale_container().count();
    // Equal names are not enough to return early: the scale at this index may be a different
    // object, and the composition must not keep pointing to the old one.
    if (names == controls_.tone_scales && valid && composition_.scale() == scale_container().scale_at(selection))
        return;
    const std::string selected = valid ? controls_.tone_scales[static_cast<size_t>(selection)] : std::string();
    // The index may have moved, so the selected scale is looked up by name. With Minor selected at
    // 1 in Major, Minor, Blues, removing Major puts it at 0. A name that is gone selects the first
    // scale.
    const auto found = std::find(names.begin(), names.end(), selected);
    changed();
    refill_tone_scales(found == names.end() ? 0 : static_cast<int>(found - names.begin()));
}

void TWorkspace::refill_tone_scales(int row) {
    controls_.tone_scales.clear();
    for (int i = 0; i < scale_container().count(); ++i) controls_.tone_scales.push_back(scale_container().name_at(i));
    if (controls_.tone_scales.empty()) {
        controls_.tone_scale_selection = -1;
        // The composition holds a pointer to a scale of the list; with the list empty it must not
        // keep one.
        composition_.set_scale(nullptr);
        notify([](TWorkspace_View& v) { v.controls_changed(); });
        return;
    }
    const int selection = row >= 0 && row < scale_container().count() ? row : 0;
    // The first call gives the composition the scale object at this row; the second rebuilds the
    // tonic list for it and tells the views.
    tone_scale_changed(selection);
    select_scale_by_name(controls_.tone_scales[static_cast<size_t>(selection)]);
}

// The selection is stored even when it is -1 or out of range, but then the composition keeps the
// scale it had.
void TWorkspace::tone_scale_changed(int selection) {
    controls_.tone_scale_selection = selection;
    if (selection < 0 || selection >= scale_container().count()) return;
    changed();
    composition_.set_scale(scale_container().scale_at(selection));
}

// The strict way from the controls to the piece, used before composing. A field that is no number
// in its range is reported by its name, where typed_value() passes over it silently. The tempo
// must fit into 16 bits; events_ gets copies of the meter and the tempo.
void TWorkspace::read_settings_controls() {
    changed();
    piece_.beats = static_cast<std::int16_t>(int_in_range(controls_.beats_text, 1, 255, "Beats"));
    piece_.denominator_index = static_cast<std::int16_t>(controls_.denominator_selection);
    piece_.measures = static_cast<std::int16_t>(int_in_range(controls_.measures_text, 1, 30000, "Amount"));
    piece_.tempo = checked_narrow<std::int16_t>(controls_.tempo_position);
    events_.set_meter(piece_.beats, piece_.denominator_index);
    events_.set_tempo(piece_.tempo);
}

namespace {

// A meter field as typed so far: its value when it is one in range, else nothing. Quietly: this runs on
// every key, and composing reports the field with its message.
std::optional<std::int16_t> typed_value(const std::string& text, int low, int high) {
    std::optional<std::int64_t> value = try_parse_int64(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

} // namespace

// The text is kept as typed, so the field and the piece can differ for a while: typing 300 sets
// the beats to 3, then 30, and the last key changes the text only.
void TWorkspace::set_beats_text(const std::string& text) {
    controls_.beats_text = text;
    if (auto beats = typed_value(text, 1, 255)) piece_.beats = *beats;
    changed();
}

// With no valid selection the piece keeps its last denominator, while the control remembers that
// nothing is chosen.
void TWorkspace::set_denominator(int selection) {
    controls_.denominator_selection = selection;
    if (selection >= 0 && selection < static_cast<int>(denominator_texts.size()))
        piece_.denominator_index = static_cast<std::int16_t>(selection);
    changed();
}

void TWorkspace::set_measures_text(const std::string& text) {
    controls_.measures_text = text;
    if (auto measures = typed_value(text, 1, 30000)) piece_.measures = *measures;
    changed();
}

// Only remembers the choice. The scale gets the new tonic in apply_tonica(), which compose() also
// calls before it generates.
void TWorkspace::set_tonica(int selection) {
    controls_.tonica_selection = selection;
}

// The way back from piece_ to the controls, the opposite of read_settings_controls(). Call it
// after piece_ was set from elsewhere, or the next composition reads the old control values over
// it.
void TWorkspace::show_settings() {
    controls_.beats_text = format_d(piece_.beats);
    controls_.denominator_selection = piece_.denominator_index >= 0 && piece_.denominator_index <= 5 ? piece_.denominator_index : -1;
    controls_.measures_text = format_d(piece_.measures);
    // The tempo bar only has the positions 32..1024: a tempo read from a file beyond them shows (and is
    // read back before the next generation) as the nearest end, as the bar itself would place it.
    controls_.tempo_position = std::clamp<int>(piece_.tempo, 32, 1024);
    notify([](TWorkspace_View& v) { v.controls_changed(); });
    for (int c = 1; c <= 16; ++c) notify([c](TWorkspace_View& v) { v.channel_row_changed(c); });
}

// Sets the selectors only; the composition gets the scale through tone_scale_changed(), which
// compose() calls. An unknown name leaves the selection at -1. The tonic comes from the
// transposition when one is given, else from the scale found, else it is C.
void TWorkspace::select_scale_by_name(const std::string& name, const std::string& transposition) {
    controls_.tone_scale_selection = -1;
    TMusical_Scale* found = nullptr;
    for (int i = 0; i < static_cast<int>(controls_.tone_scales.size()); ++i)
        if (controls_.tone_scales[static_cast<size_t>(i)] == name) {
            controls_.tone_scale_selection = i;
            found = scale_container().get_scale(name);
            break;
        }
    controls_.tonicas.clear();
    for (int k = 0; k < 12; ++k) controls_.tonicas.push_back(MIDI_to_note(k));
    int tonica = !transposition.empty() ? note_to_MIDI(transposition) % 12 : found ? found->tonica() : 0;
    // Makes a negative remainder recognisable: -1 becomes 127, which is not below 12, so the next
    // line selects nothing instead of using a negative index.
    tonica &= 0x7F;
    controls_.tonica_selection = tonica < 12 ? tonica : -1;
    notify([](TWorkspace_View& v) { v.controls_changed(); });
    if (controls_.tonica_selection >= 0)
        notify([tonica, this](TWorkspace_View& v) { v.tonica_changed(tonica, controls_.tonicas[tonica]); });
}

void TWorkspace::apply_tonica() {
    set_modified();
    if (controls_.tonica_selection < 0 || controls_.tonica_selection >= static_cast<int>(controls_.tonicas.size()))
        return;
    int pitch_class = note_to_MIDI(controls_.tonicas[static_cast<size_t>(controls_.tonica_selection)]) % 12;
    // Changes the scale object that the composition points to, which is the one in the list. For
    // that reason compose() selects the scale first and calls this method afterwards.
    if (TMusical_Scale* scale = composition_.scale()) scale->set_tonica(pitch_class);
    const std::string name = controls_.tonicas[static_cast<size_t>(controls_.tonica_selection)];
    notify([pitch_class, &name](TWorkspace_View& v) { v.tonica_changed(pitch_class, name); });
}

// The tempo is held by the piece, the control, the event list and the player, and they must agree.
// The player gets it at once, so that a change also reaches music that is already playing.
void TWorkspace::tempo_changed(int position) {
    set_modified();
    piece_.tempo = checked_narrow<std::int16_t>(position);
    controls_.tempo_position = position;
    events_.set_tempo(piece_.tempo);
    player_.set_tempo(piece_.tempo);
    notify([](TWorkspace_View& v) { v.controls_changed(); });
}

// Counts in thirty-second notes, 32 to a whole note. 6/8 has index 3: 32 / 8 * 6 = 24; 4/4 has
// index 2: 32 / 4 * 4 = 32. For the indexes 0..5 the result is exact, as the smallest unit, 32 /
// 32, is still 1.
std::int64_t TWorkspace::measure_length(int beats, int denominator_index) {
    return static_cast<std::int64_t>(std::nearbyintl(32.0L / std::ldexp(1.0L, denominator_index) * beats));
}

// Taken in 64 bits so that a length far beyond the limit can still be compared and shown: 30000
// measures of 255/1 are 30000 * 255 * 32 = 244,800,000.
std::int64_t TWorkspace::piece_length(int beats, int denominator_index, int measures) {
    return static_cast<std::int64_t>(measures) * measure_length(beats, denominator_index);
}

// Rounds down, so this many measures still fit into longest_piece. The test for 0 keeps the
// division valid when a measure has no length.
int TWorkspace::most_measures(int beats, int denominator_index) {
    const std::int64_t per_measure = measure_length(beats, denominator_index);
    return per_measure <= 0 ? 0 : static_cast<int>(longest_piece / per_measure);
}

namespace {

const char* denominator_text(int denominator_index) {
    return denominator_index >= 0 && denominator_index <= 5
               ? denominator_texts[static_cast<size_t>(denominator_index)]
               : "?";
}

std::string too_long_text(int beats, int denominator_index, int measures) {
    const char* denominator = denominator_text(denominator_index);
    // The casts to long long are needed because %lld expects exactly that type, which std::int64_t
    // need not be.
    return format_text(
        "Amount is too large: %d measures of %d/%s last %lld thirty-second notes, but a piece lasts "
        "at most %d (%d measures of %d/%s)",
        measures, beats, denominator,
        static_cast<long long>(TWorkspace::piece_length(beats, denominator_index, measures)),
        TWorkspace::longest_piece, TWorkspace::most_measures(beats, denominator_index), beats, denominator);
}

} // namespace

// The only way to the 16-bit length that generate_music() takes. Ten measures of 4/4 give 320; a
// product beyond the limit throws ERangeError with the largest possible number of measures in its
// text, instead of wrapping around in the cast.
std::int16_t TWorkspace::song_length(int beats, int denominator_index, int measures) {
    const std::int64_t length = piece_length(beats, denominator_index, measures);
    if (length >= -longest_piece - 1 && length <= longest_piece) return static_cast<std::int16_t>(length);
    throw ERangeError(too_long_text(beats, denominator_index, measures));
}

// Runs on what the fields contain at the moment, so it must accept unfinished input: an empty or
// impossible field gives the plain hint. The limits are those of read_settings_controls(), and
// after them the casts to int below cannot lose anything.
std::string piece_length_hint(const TWorkspace_Controls& controls) {
    const std::optional<std::int64_t> beats = try_parse_int64(controls.beats_text);
    const std::optional<std::int64_t> measures = try_parse_int64(controls.measures_text);
    const int d = controls.denominator_selection;
    if (!beats || !measures || *beats < 1 || *beats > 255 || *measures < 1 || *measures > 30000 || d < 0 ||
        d > 5)
        return "Number of measures";
    const int b = static_cast<int>(*beats), m = static_cast<int>(*measures);
    if (TWorkspace::piece_length(b, d, m) > TWorkspace::longest_piece) return too_long_text(b, d, m);
    return format_text("Number of measures: %d of %d/%s last %lld thirty-second notes (at most %d measures)",
                       m, b, denominator_text(d), static_cast<long long>(TWorkspace::piece_length(b, d, m)),
                       TWorkspace::most_measures(b, d));
}

// Makes sure that events_ matches the piece and returns whether there is music to use. With
// regenerate_ off and a channel that has music, the present list is kept and the result is true at
// once. A false result has already been explained to the user; a bad field or a piece that is too
// long throws.
bool TWorkspace::compose() {
    bool result = true;
    if (!composition_.has_music()) {
        result = false;
    } else if (regenerate_) {
        notify([](TWorkspace_View& v) { v.busy(true); });
        transport_.position_visible = false;
        transport_.gauge_visible = true;
        notify([](TWorkspace_View& v) { v.transport_changed(); });
        // Set up before the first step that can throw, so that the position bar and the normal
        // cursor also return after a refused field.
        TFinally restore{[this] {
            transport_.position_visible = true;
            transport_.gauge_visible = false;
            notify([](TWorkspace_View& v) {
                v.transport_changed();
                v.busy(false);
            });
        }};
        // Comes before the old events are cleared: a field that is refused leaves the list as it
        // was. The values it puts into piece_ are the ones that the gauge and song_length() use
        // below.
        read_settings_controls();
        events_.clear_events();
        provenance_.clear();
        // One gauge step for each measure of each channel with music: 3 channels and 10 measures
        // make 30.
        transport_.gauge_max = composition_.music_channel_count() * piece_.measures;
        std::int16_t length = song_length(piece_.beats, piece_.denominator_index, piece_.measures);
        transport_.position_max = length;
        // What plays is the scale the selector shows, also right after a project was read.
        tone_scale_changed(controls_.tone_scale_selection);
        apply_tonica();
        result = composition_.generate_music(length, events_, settings_.user_name(), settings_.user_company(),
                                             keep_provenance_ ? &provenance_ : nullptr);
        // Has to follow the calls above, since reading the controls and selecting the scale go
        // through changed(). An exception before this line leaves the request standing, and the
        // next compose() tries again.
        regenerate_ = false;
        notify([](TWorkspace_View& v) { v.event_list_changed(); });
        // Generation can succeed and still give no events; that counts as no music too.
        result = result && events_.count() > 0;
        player_.set_tempo(piece_.tempo);
    }
    if (!result) show_message(no_music_text);
    return result;
}

// ---- transport ---------------------------------------------------------------------------------------

void TWorkspace::set_transport(bool on) {
    // Switched off, the transport shows the gauge at 0 in place of the song position.
    transport_.controls_enabled = on;
    if (!on) {
        transport_.position_visible = false;
        transport_.gauge_visible = true;
        transport_.gauge_position = 0;
    }
    notify([](TWorkspace_View& v) { v.transport_changed(); });
}

// The index in the list is the device number, which is why the names are added in device order and
// none is skipped; ports beyond TPlayer::max_ports are not offered. tell_when_none is false when
// Play looks again, so that the start-up message does not return.
void TWorkspace::detect_ports(bool tell_when_none) {
    controls_.soundcards.clear();
    TMIDI_Output_Service& service = midi_output_service();
    int count = service.device_count();
    player_.set_port_count(count);
    if (count == 0) {
        if (tell_when_none) show_message(no_sound_card_text);
        transport_.play_possible = false;
        controls_.soundcards_enabled = false;
        controls_.soundcards_hint = "No soundcard present";
        controls_.soundcard_selection = -1;
        return;
    }
    int selection = 0, midi_out = -1;
    for (int n = 0; n < std::min(count, TPlayer::max_ports); ++n) {
        std::string name = service.product_name(n);
        controls_.soundcards.push_back(name);
        if (name.find("Roland") != std::string::npos) selection = n;
        if (settings_.midi_out_port() < 0 && name.find("MIDI Out") != std::string::npos) midi_out = n;
    }
    // A negative setting means that no port was chosen yet. It becomes the last port with "MIDI
    // Out" in its name, else port 0, and from then on it is kept.
    if (settings_.midi_out_port() < 0) settings_.set_midi_out_port(static_cast<std::int16_t>(midi_out >= 0 ? midi_out : 0));
    controls_.soundcard_selection = selection;
    notify([](TWorkspace_View& v) { v.controls_changed(); });
}

// Devices may be numbered differently after the refresh, so the chosen port's name is noted before
// and looked up after it: a port that moves from 2 to 1 stays selected as 1. Without an earlier
// choice there is nothing to find again, and the result is true. False means that the port is
// gone, which the user has been told.
bool TWorkspace::refresh_ports() {
    const int chosen = controls_.soundcard_selection;
    const std::string name = chosen >= 0 ? player_.port_name(chosen) : std::string();
    midi_output_service().refresh();
    // Play reports a missing port itself; the start-up message about it is not repeated.
    detect_ports(false);
    if (name.empty()) return true;
    for (int i = 0; i < player_.port_count(); ++i) {
        if (player_.port_name(i) != name) continue;
        controls_.soundcard_selection = i;
        notify([](TWorkspace_View& v) { v.controls_changed(); });
        return true;
    }
    show_message("The MIDI output port: " + name + " is no longer available. Select another port.");
    return false;
}

bool TWorkspace::mark_ports() {
    if (!player_.open_ports()) return false;
    int selection = controls_.soundcard_selection;
    // A chosen port that did not open gives way to the first open one in the loop below. play()
    // compares this with the choice it noted before and puts that back.
    if (!player_.port_open(selection)) selection = -1;
    for (int i = 0; i < static_cast<int>(controls_.soundcards.size()); ++i) {
        std::string text = controls_.soundcards[static_cast<size_t>(i)];
        // Takes off the mark of an earlier call, so that marks do not pile up: "* Synth" becomes
        // "Synth" and then gets its new mark, "* " for open or two spaces for closed. After this
        // cut at most 40 characters of the name remain.
        if (text.rfind("  ", 0) == 0 || text.rfind("* ", 0) == 0) text = text.substr(2, 40);
        if (player_.port_open(i)) {
            text = "* " + text;
            if (selection == -1) selection = i;
        } else {
            text = "  " + text;
        }
        controls_.soundcards[static_cast<size_t>(i)] = text;
    }
    controls_.soundcard_selection = selection;
    notify([](TWorkspace_View& v) { v.controls_changed(); });
    return true;
}

// Has two ways in. While playing_ is set, also during a pause, it goes on with the open ports and
// composes only if something has changed. Otherwise it looks for the ports again, opens and marks
// them, composes and starts from the beginning. When a start fails, stop() closes the ports again.
void TWorkspace::play() {
    auto press_play = [this] {
        transport_.play_down = true;
        transport_.pause_down = transport_.stop_down = false;
        notify([](TWorkspace_View& v) { v.transport_changed(); });
    };
    try {
        if (playing_) {
            if (regenerate_) {
                // The timer reads the event list: it must be stopped while the list is made anew.
                player_.pause();
                compose();
                rewind();
            }
            press_play();
            player_.start();
            return;
        }
        set_transport(true);
        regenerate_ = true;
        if (!refresh_ports()) {
            stop();
            return;
        }
        // Noted before mark_ports(), which may move the selection to another open port.
        const int chosen = controls_.soundcard_selection;
        const bool any_open = mark_ports();
        // The built-in synthesizer without audio output says why, which is worth more than "no ports".
        const bool synth_failed = chosen >= 0 && player_.port_name(chosen) == synth_port_name;
        if (!any_open && !synth_failed) {
            show_message(no_free_port_text);
            stop();
            return;
        }
        // Music meant for one port never goes to another one instead.
        if (chosen >= 0 && !player_.port_open(chosen)) {
            show_message("The MIDI output port: " + player_.port_name(chosen) +
                         " could not be opened. The error was: " + player_.open_error(chosen));
            // mark_ports() has selected an open port instead. The user's own choice is put back,
            // so that the next Play tries that port again.
            controls_.soundcard_selection = chosen;
            notify([](TWorkspace_View& v) { v.controls_changed(); });
            stop();
            return;
        }
        if (!compose()) {
            set_transport(false);
            stop();
            return;
        }
        // compose() had set the full length of the piece; the bar ends at the last event instead.
        transport_.position_max = events_.last_time();
        player_.select_port(controls_.soundcard_selection);
        player_.rewind();
        press_play();
        player_.start();
        // Set after the start has succeeded; from here on Play means resume until stop() clears
        // it.
        playing_ = true;
    } catch (const std::exception& error) {
        // Everything is put back before the message comes up, so nothing plays on while the user
        // reads it.
        set_transport(false);
        stop();
        show_message(error.what());
    }
}

// Leaves the ports open and playing_ true, which makes the next Play resume. stop() gives both up.
void TWorkspace::pause() {
    transport_.pause_down = true;
    transport_.play_down = transport_.stop_down = false;
    notify([](TWorkspace_View& v) { v.transport_changed(); });
    player_.pause();
}

void TWorkspace::step() {
    player_.step();
    transport_.pause_down = true;
    transport_.play_down = transport_.stop_down = false;
    notify([](TWorkspace_View& v) { v.transport_changed(); });
}

// Also called when nothing is playing, for instance before a load. The player stops before its
// ports are closed, and with playing_ cleared the next Play opens the ports and composes again.
void TWorkspace::stop() {
    transport_.stop_down = true;
    transport_.play_down = transport_.pause_down = false;
    player_.stop();
    player_.close_ports();
    set_transport(false);
    playing_ = false;
}

void TWorkspace::rewind() {
    player_.rewind();
    transport_.position = 0;
    transport_.highlighted_event = 0;
    // Rewinding does not stop the music. The buttons follow the timer: Play stays down while it
    // runs, else Pause is shown.
    bool stopped = player_.timer_stopped();
    transport_.pause_down = stopped;
    transport_.play_down = !stopped;
    transport_.stop_down = false;
    notify([](TWorkspace_View& v) { v.transport_changed(); });
}

// Pauses before going back, so that the music does not begin again by itself. The ports stay open,
// and the next Play starts at position 0.
void TWorkspace::end_of_music() {
    pause();
    player_.rewind();
    transport_.position = 0;
    notify([](TWorkspace_View& v) { v.transport_changed(); });
}

void TWorkspace::toggle_loop() {
    player_.set_loop(!player_.loop());
    transport_.loop_down = player_.loop();
    // The hint names what the next press will do, so it is the opposite of the state just set; the
    // hints for sync and Global work the same way.
    transport_.loop_hint = player_.loop() ? "Stop when end of music is reached" : "Loop when end of music is reached";
    notify([](TWorkspace_View& v) { v.transport_changed(); });
}

void TWorkspace::toggle_sync() {
    sync_on_ = !sync_on_;
    transport_.sync_down = sync_on_;
    transport_.sync_hint =
        sync_on_ ? "Stop synchronization of external sequencer" : "Start synchronization of external sequencer";
    player_.set_sync(sync_on_);
    notify([](TWorkspace_View& v) { v.transport_changed(); });
}

void TWorkspace::toggle_global() {
    bool on = !vector_info().global_range;
    transport_.global_down = on;
    transport_.global_hint = on ? "Switch global off" : "Switch global on";
    vector_list_.compute_global_ranges(on);
    // The aspects scale from the new ranges: a resumed Play must not go on with the old events.
    changed();
    notify([](TWorkspace_View& v) {
        v.transport_changed();
        v.vectors_changed();
    });
}

void TWorkspace::emergency() { player_.all_notes_off(); }

void TWorkspace::song_position_changed(int position) {
    player_.set_position(position);
    transport_.position = position;
    // Moving the position while the timer is off shows the transport as paused, so that Play is
    // the way to go on from there.
    if (!player_.running()) pause();
}

bool TWorkspace::port_selection_changed(int selection) {
    // Ports are open only while playing; before that the choice is simply kept for the next Play.
    if (playing_) {
        player_.select_port(selection);
        // The player may keep its old port, for instance when the new one is not open. The
        // selection is then left unchanged, and the views are told to show it again in place of
        // the user's click.
        if (player_.play_port() != selection) {
            notify([](TWorkspace_View& v) { v.controls_changed(); });
            return false;
        }
    }
    controls_.soundcard_selection = selection;
    return true;
}

// ---- notifications ---------------------------------------------------------------------------------

void TWorkspace::after_channel_command() {
    for (int c = 1; c <= 16; ++c) notify([c](TWorkspace_View& v) { v.channel_row_changed(c); });
}

void TWorkspace::set_channel_on(int channel, bool on) {
    player_.set_channel_on(channel, on);
    after_channel_command();
}

// The vector goes to the current channel, so a caller that means another one must select it first,
// and only that row is shown again. The channel refers to the vector from now on and has to be
// reset before the vector is freed.
void TWorkspace::bind_vector(int aspect, TVector* vector) {
    composition_.set_vector(aspect, vector);
    changed();
    notify([this](TWorkspace_View& v) { v.channel_row_changed(composition_.current_channel()); });
}

// Takes the messages posted by the player, the generation and the windows. What first and second
// mean depends on the message: an event and a position, a channel and a patch, or a channel and
// the gauge's new maximum. Unknown messages are ignored.
void TWorkspace::handle_message(const TPosted_Message& message) {
    const int first = static_cast<int>(message.first), second = static_cast<int>(message.second);
    switch (message.message) {
    case msg_song_position:
        transport_.highlighted_event = first;
        transport_.position = second;
        notify([](TWorkspace_View& v) { v.transport_changed(); });
        break;
    case msg_vectors_changed:
        // The events were made from the old vectors, so a Play that resumes has to compose again.
        regenerate_ = true;
        vector_list_.redraw();
        notify([this](TWorkspace_View& v) {
            v.vectors_changed();
            v.channel_row_changed(composition_.current_channel());
        });
        break;
    case msg_music_ended: end_of_music(); break;
    case msg_generation_channel:
        transport_.gauge_max = second;
        composition_.set_current_channel(first);
        notify([first](TWorkspace_View& v) {
            v.transport_changed();
            v.channel_row_changed(first);
        });
        // The generation is still under way when this message comes; letting waiting events
        // through gives the window a chance to draw the channel and the gauge.
        process_events();
        break;
    case msg_generation_progress:
        transport_.gauge_position = second;
        notify([](TWorkspace_View& v) { v.transport_changed(); });
        break;
    case msg_patch_changed:
        composition_.channel(first).set_patch(second);
        // Sent to the player as well, so that the channel changes its sound without a new
        // composition.
        player_.program_change(first, second);
        notify([first](TWorkspace_View& v) { v.channel_row_changed(first); });
        break;
    case msg_colors_changed:
        color_palette().set_color_count(second);
        // Vectors that can zoom are marked as changed before the redraw, since the number of
        // colours they were drawn with no longer holds.
        for (int i = 0; i < vectors_.count(); ++i)
            if (TVector* vector = vectors_.find_vector_by_index(i); vector->can_zoom()) vector->mark_changed();
        vector_list_.redraw();
        notify([](TWorkspace_View& v) { v.vectors_changed(); });
        break;
    case msg_channel_toggle: set_channel_on(first, !player_.channel_on(first)); break;
    case msg_channel_solo:
        // Solo switches the other fifteen channels off and does not remember which were on;
        // msg_channel_all_on switches all sixteen on again.
        for (int c = 1; c <= 16; ++c) player_.set_channel_on(c, c == first);
        after_channel_command();
        break;
    case msg_channel_all_on:
        for (int c = 1; c <= 16; ++c) player_.set_channel_on(c, true);
        after_channel_command();
        break;
    case msg_channel_on: set_channel_on(first, true); break;
    case msg_channel_off: set_channel_on(first, false); break;
    // The message carries no text of its own; the player keeps the last error for this call.
    case msg_player_error: show_message(player_.last_error()); break;
    default: break;
    }
}
