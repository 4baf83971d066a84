#pragma once
// The workspace: the one object that owns an open piece — its vectors, the 16 channels, the event
// list and the player — and carries out the file and transport commands. It is the non-visual half of
// the main window: the window (and velutone-cli) drive it, show its state, and pass it the
// notifications posted by the player and the other windows. Every message, question and file choice
// goes through the user-interface seam.
#include "Global_Refs.h"
#include "MIDI_Composition.h"
#include "MIDI_Container.h"
#include "Note_Provenance.h"
#include "Piece_Settings.h"
#include "Player.h"
#include "synth/Synth_Render.h"
#include "User_Interface.h"
#include "Vector_List.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the window shows of the workspace; every field is the state of one control.
struct TWorkspace_Controls {
    std::string beats_text = "4";
    int denominator_selection = 2; // index into denominator_texts
    std::string measures_text = "10";
    int tempo_position = 256;
    std::vector<std::string> soundcards;
    int soundcard_selection = -1;
    bool soundcards_enabled = true;
    std::string soundcards_hint;
    std::vector<std::string> tone_scales;
    int tone_scale_selection = -1;
    std::vector<std::string> tonicas;
    int tonica_selection = -1;
};

// The transport's buttons and gauges.
struct TTransport_State {
    bool play_possible = true;     // a port exists: Play, Loop, Sync, Emergency enabled
    bool controls_enabled = false; // Stop, Pause, Rewind, Step
    bool play_down = false, pause_down = false, stop_down = true;
    bool loop_down = false;
    bool sync_down = false;
    bool global_down = false;
    std::string loop_hint = "Loop when end of music is reached";
    std::string sync_hint = "Start synchronization of external sequencer";
    std::string global_hint = "Switch global on";
    bool position_visible = true;
    int position_max = 0;
    int position = 0;
    bool gauge_visible = false;
    int gauge_max = 0;
    int gauge_position = 0;
    int highlighted_event = 0;
};

// The window's side: told when something it shows has changed. Every call is on the UI thread.
class TWorkspace_View {
public:
    virtual ~TWorkspace_View() = default;
    virtual void caption_changed() {}
    virtual void controls_changed() {}
    virtual void channel_row_changed(int /*channel*/) {}
    virtual void vectors_changed() {}
    virtual void transport_changed() {}
    virtual void recent_files_changed() {}
    virtual void busy(bool /*on*/) {}
    virtual void event_list_changed() {}
    // A new, empty piece is about to replace the old one; its vectors are still there.
    virtual void piece_cleared() {}
    // The tonica the piece's scale starts from, as a pitch class 0..11 and its note name.
    virtual void tonica_changed(int /*pitch_class*/, const std::string& /*name*/) {}
};

// What a file name asks write_file for, by its extension without regard to case: ".mid" and ".midi"
// a Standard MIDI File, ".wav" audio, anything else the project.
enum class TExport_Kind { none, midi, audio, musicxml };
TExport_Kind export_kind(const std::string& path);
// The message of a file that could not be written, for exports that run outside the workspace.
std::string write_error_text(const std::string& path, const std::exception& error);

// What the Amount field tells before anything is generated: the length of the piece its controls
// describe, or why that piece is too long to play.
std::string piece_length_hint(const TWorkspace_Controls& controls);

extern const char* const application_title;
extern const std::array<const char*, 6> denominator_texts;

class TWorkspace {
public:
    TWorkspace(TGlobal& settings, TVector_Container& vectors);
    ~TWorkspace();
    TWorkspace(const TWorkspace&) = delete;
    TWorkspace& operator=(const TWorkspace&) = delete;

    // The start-up steps that do not need a window: ports, patch names, tone scales, an empty piece.
    void start_up();
    // The sixteen channel rows' names and patches, for front ends.
    static std::string aspect_name(int aspect);
    void set_view(TWorkspace_View* view) { view_ = view; }
    // Further views told the same as the main one (secondary windows); not owned.
    void add_observer(TWorkspace_View* observer) { observers_.push_back(observer); }
    void remove_observer(TWorkspace_View* observer) { std::erase(observers_, observer); }

    // Pieces and files.
    bool new_piece();
    bool query_save();
    // Both report their errors and answer whether they succeeded.
    bool load_project(const std::string& path);
    bool write_file(const std::string& path);
    bool save();
    bool save_as();
    bool open();
    void load_vectors();
    bool open_example();
    void push_recent_file(const std::string& path);
    // Both answer false when there was no music, so nothing was written. A playing piece is paused
    // and rewound first: the timer must not read the event list while it is made anew.
    bool export_midi(const std::string& path);
    // The piece as a score for notation programs (".musicxml", or compressed ".mxl").
    bool export_musicxml(const std::string& path);
    // Renders the piece with the built-in synthesizer into a WAV, FLAC or Ogg Vorbis file, normalised
    // unless set_normalize_audio(false). Returns false when composing failed or progress cancelled.
    bool export_audio(const std::string& path, const TRender_Progress& progress = {});
    // What rendering the current piece needs, gathered on the UI thread so that the rendering itself
    // can run on another; nullopt when the piece cannot be composed.
    struct TAudio_Export {
        TRender_Piece piece;
        TRender_Options options;
    };
    std::optional<TAudio_Export> prepare_audio_export();
    void set_normalize_audio(bool on) { normalize_audio_ = on; }
    const TRender_Report& last_render_report() const { return render_report_; }

    // Settings controls. The window's edits arrive here; a meter field that is a valid number is the
    // piece's setting at once, so Save writes what the window shows. Composing reads the texts again
    // and reports a field that is not.
    void set_beats_text(const std::string& text);
    void set_denominator(int selection);
    void set_measures_text(const std::string& text);
    void set_tonica(int selection);
    void read_settings_controls();
    void show_settings();
    void select_scale_by_name(const std::string& name, const std::string& transposition = {});
    void apply_tonica();
    void tone_scale_changed(int selection);
    // After the tone-scale editor's OK: the list is written where the user may write, the selector
    // refilled and row (or the first scale) chosen as if picked there.
    void tone_scales_edited(int row);
    // After its Cancel: nothing is written, but the selector and the piece follow the list as the
    // editor left it (a deleted scale must not stay the piece's scale); the selected scale stays
    // selected while it exists.
    void tone_scales_kept();
    void tempo_changed(int position);
    // The length of the piece in thirty-second notes; ERangeError, naming the Amount that fits, beyond
    // longest_piece.
    static std::int16_t song_length(int beats, int denominator_index, int measures);
    static constexpr int longest_piece = 32767;
    // Thirty-second notes of one measure, and of the whole piece without the limit: what the window
    // shows beside the Amount before anything is generated.
    static std::int64_t measure_length(int beats, int denominator_index);
    static std::int64_t piece_length(int beats, int denominator_index, int measures);
    // The largest Amount of this meter that still fits longest_piece.
    static int most_measures(int beats, int denominator_index);
    bool compose();
    void load_patch_names(const std::string& path);
    void load_tone_scales(const std::string& path);

    // Transport.
    void detect_ports(bool tell_when_none = true);
    // Lists the ports again (clients come and go) and keeps the chosen port by its name; false, with
    // a message, when that port has gone.
    bool refresh_ports();
    bool mark_ports();
    void play();
    void pause();
    void step();
    void stop();
    void rewind();
    void toggle_loop();
    void toggle_sync();
    void toggle_global();
    void emergency();
    void song_position_changed(int position);
    bool port_selection_changed(int selection);

    // Notifications posted to the main window; handled on the UI thread.
    void handle_message(const TPosted_Message& message);
    // Binding a vector to an aspect of the current channel (a drop on an aspect button).
    void bind_vector(int aspect, TVector* vector);
    void set_channel_on(int channel, bool on);

    bool modified() const { return vector_list_.is_modified(); }
    void set_modified() { vector_list_.set_modified(true); }
    bool regenerate() const { return regenerate_; }
    void set_regenerate() { regenerate_ = true; }
    void changed() {
        set_modified();
        regenerate_ = true;
    }
    bool playing() const { return playing_; }
    const std::string& file_name() const { return file_name_; }
    const std::string& caption() const { return caption_; }
    int tempo() const { return piece_.tempo; }
    int beats() const { return piece_.beats; }
    int denominator_index() const { return piece_.denominator_index; }
    int measures() const { return piece_.measures; }
    // What Save writes and composing uses.
    TPiece_Settings piece_settings() const;
    const TWorkspace_Controls& controls() const { return controls_; }
    const TTransport_State& transport() const { return transport_; }
    TMIDI_Composition& composition() { return composition_; }
    TMIDI_Container& events() { return events_; }
    // Where each note-on of events() came from; filled by the same generation.
    const TGeneration_Record& provenance() const { return provenance_; }
    // Whether composing fills provenance() (on unless switched off: a command that never asks
    // spares a record per note).
    void set_keep_provenance(bool keep) { keep_provenance_ = keep; }
    TPlayer& player() { return player_; }
    TVector_List& vector_list() { return vector_list_; }
    TVector_Container& vectors() { return vectors_; }
    TGlobal& settings() { return settings_; }

private:
    void reset_channels();
    void refill_tone_scales(int row);
    void default_settings();
    void select_first_scale();
    void set_transport(bool on);
    void end_of_music();
    void after_channel_command();
    void update_caption(const std::string& path);
    void hold_player();
    void read_project(TText_Reader& file);
    void write_project(const std::string& path);
    void apply_global_read(const struct TGlobal_Read& read);
    template <class F> void notify(F&& call) {
        if (view_) call(*view_);
        for (TWorkspace_View* observer : observers_)
            call(*observer);
    }

    TGlobal& settings_;
    TVector_Container& vectors_;
    TVector_List vector_list_;
    TMIDI_Composition composition_;
    TMIDI_Container events_;
    TGeneration_Record provenance_;
    bool keep_provenance_ = true;
    TPlayer player_;
    TWorkspace_View* view_ = nullptr;
    std::vector<TWorkspace_View*> observers_;
    TWorkspace_Controls controls_;
    TTransport_State transport_;
    bool regenerate_ = false;
    bool normalize_audio_ = true;
    TRender_Report render_report_;
    // The numbers' home; the names are the selections of the controls' lists.
    TPiece_Settings piece_;
    std::string file_name_;
    std::string caption_;
    bool sync_on_ = false;
    bool playing_ = false;
    bool creating_ = false;
};
