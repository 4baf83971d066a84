// velutone-cli info, events, save, ports and play: the main job without a window, on the same
// workspace the program's window drives.
#include "Cli_Workspace.h"
#include "Commands.h"
#include "synth/Synth_Port.h"

#include "MIDI_Event_Rows.h"
#include "Number_Text.h"
#include "Patch_Names.h"
#include "Stop_Request.h"
#include "Vector_Info.h"
#include "Window_Messages.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

void print_info(TWorkspace& workspace) {
    auto& controls = workspace.controls();
    // An index outside the list, such as -1 for no selection, prints as an empty name instead of
    // reading past the list.
    auto selected = [](const std::vector<std::string>& list, int i) {
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : std::string();
    };
    std::printf("# settings\n");
    std::printf("tempo\t%d\n", workspace.tempo());
    std::printf("beats\t%d\n", workspace.beats());
    std::printf("denominator\t%s\n",
                workspace.denominator_index() >= 0 && workspace.denominator_index() <= 5
                    ? denominator_texts[static_cast<size_t>(workspace.denominator_index())]
                    : "?");
    std::printf("measures\t%d\n", workspace.measures());
    std::printf("tone scale\t%s\n", selected(controls.tone_scales, controls.tone_scale_selection).c_str());
    std::printf("tonica\t%s\n", selected(controls.tonicas, controls.tonica_selection).c_str());
    std::printf("global\t%s\n", vector_info().global_range ? "On" : "Off");
    std::printf("# vectors\n");
    TVector_Container& vectors = workspace.vectors();
    static const char* const dimension_names[] = {"X", "Y", "Z"};
    for (int i = 0; i < vectors.count(); ++i) {
        TVector* vector = vectors.find_vector_by_index(i);
        std::string line = vector->get_type_word() + "\t\"" + vector->get_name() + "\"\tsize " +
                           format_d(vector->get_size());
        // get_min and get_max take no dimension and answer for the selected one, so the loop
        // selects each in turn. The vector's own selection is remembered here and put back after
        // the loop, so that printing leaves the workspace as it was.
        int current = vector->get_dimension();
        for (int d = 0; d < 3; ++d) {
            if (!vector->has_dimension(d)) continue;
            vector->set_dimension(d);
            line += format_text("\t%s [%s .. %s]", dimension_names[d], format_g(vector->get_min()).c_str(),
                                format_g(vector->get_max()).c_str());
        }
        vector->set_dimension(current);
        std::printf("%s\n", line.c_str());
    }
    std::printf("# channels\n");
    // Channels count from 1, unlike the vectors above. The patch is printed as stored, but its
    // name is looked up modulo 128: patch 130 shows the number 130 with name 2.
    for (int c = 1; c <= TMIDI_Composition::channel_count; ++c) {
        const TMIDI_Channel& channel = workspace.composition().channel(c);
        std::string line = format_text("%d\t\"%s\"\tpatch %d %s", c, channel.channel_name().c_str(), channel.patch(),
                                       patch_names()[channel.patch() % 128].c_str());
        // An aspect without a vector adds no column, so the aspect's name has to stand in front of
        // each vector to tell them apart.
        for (int aspect = 0; aspect < 4; ++aspect)
            if (TVector* vector = channel.vector(aspect))
                line += "\t" + TWorkspace::aspect_name(aspect) + " \"" + vector->get_name() + "\"";
        std::printf("%s\n", line.c_str());
    }
}

// With provenance, every line gets the extra columns of where a note-on came from (empty for the rest).
void print_events(TWorkspace& workspace, bool provenance) {
    const TMIDI_Container& events = workspace.events();
    // Written in blocks: a million lines through one printf each cost more than composing them.
    constexpr int block_rows = 2048;
    std::string lines;
    for (int i = 0; i < events.count(); i += block_rows) {
        // The last block is cut to the events left: 5000 events go out as 0 to 2047, 2048 to 4095
        // and 4096 to 4999.
        const int end = std::min(events.count(), i + block_rows);
        lines.clear();
        if (!provenance) {
            append_event_rows(lines, events, i, end);
        } else {
            // Rows are built singly here because the extra columns have to go between the end of
            // the row and its line break.
            for (int k = i; k < end; ++k) {
                append_event_row(lines, events, k);
                lines.push_back('\t');
                // found holds the provenance for this pass only, and the pointer handed on is not
                // valid beyond it. A null pointer yields the empty columns that keep the table's
                // shape.
                const std::optional<TNote_Provenance> found = workspace.provenance().find(events.event_at(k));
                lines.append(provenance_columns_text(found ? &*found : nullptr));
                lines.push_back('\n');
            }
        }
        std::fwrite(lines.data(), 1, lines.size(), stdout);
    }
    std::printf("# %d events, last time %d\n", events.count(), events.last_time());
}

void print_ports(TWorkspace& workspace) {
    const auto& ports = workspace.controls().soundcards;
    for (size_t i = 0; i < ports.size(); ++i)
        std::printf("%zu\t%s%s\n", i, ports[i].c_str(),
                    static_cast<int>(i) == workspace.controls().soundcard_selection ? "\t(default)" : "");
    if (ports.empty()) std::printf("# no MIDI output port\n");
}

// Chooses the port by number or by (part of) its name; false when none matches.
bool choose_port(TWorkspace& workspace, const std::string& wanted) {
    const auto& ports = workspace.controls().soundcards;
    // Only a number that is a valid index counts as a port number. With four ports "2" picks index
    // 2; with two ports the same text falls through and is searched for in the names.
    if (auto number = try_parse_int64(wanted); number && *number >= 0 && *number < static_cast<long>(ports.size()))
        return workspace.port_selection_changed(static_cast<int>(*number));
    // The first name containing the text wins, and case matters. An empty text would match the
    // first port, which is why play does not call this when no port was given.
    for (size_t i = 0; i < ports.size(); ++i)
        if (ports[i].find(wanted) != std::string::npos) return workspace.port_selection_changed(static_cast<int>(i));
    return false;
}

int play(TWorkspace& workspace, const std::string& port, bool loop, std::optional<int> tempo) {
    if (!port.empty() && !choose_port(workspace, port)) {
        std::fprintf(stderr, "No MIDI output port matches \"%s\" (see velutone-cli ports)\n", port.c_str());
        return exit_failed;
    }
    if (loop) workspace.toggle_loop();
    if (tempo) workspace.tempo_changed(*tempo);
    // Ctrl-C, kill and a closed terminal all end the piece as Stop does, with every note silenced.
    TStop_Request& stop_request = TStop_Request::instance();
    // Signals are caught before the music starts, so that an interrupt during playback is seen by
    // the loop below, which still reaches stop().
    stop_request.catch_signals({SIGINT, SIGTERM, SIGHUP});
    workspace.play();
    // play() gives no result here, so whether playback began is read from the workspace.
    if (!workspace.playing()) return exit_failed;
    TPosted_Queue& queue = cli_user_interface().posted();
    int last_shown = -1;
    bool ended = false;
    while (!ended && stop_request.take() == 0) {
        // The wait is limited so that the loop returns to the stop request even when no message
        // arrives; an empty result just means another round.
        auto message = queue.wait(100);
        if (!message) continue;
        ended = message->message == msg_music_ended;
        bool failed = message->message == msg_player_error;
        // The workspace handles every message, including the end and error ones, before this loop
        // acts on it; stopping on an error therefore comes after its handling.
        workspace.handle_message(*message);
        if (failed) {
            workspace.stop();
            return exit_failed;
        }
        int position = workspace.transport().position;
        // The line is rewritten only when position / 8 changes: positions 16 to 23 all give 2 and
        // print once. Starting last_shown at -1 lets position 0 print too.
        if (message->message == msg_song_position && position / 8 != last_shown) {
            last_shown = position / 8;
            std::fprintf(stderr, "\rposition %d / %d", position, workspace.transport().position_max);
        }
    }
    std::fprintf(stderr, "\n");
    // Reached both when the piece ends and when a signal arrives; either way the status is 0.
    workspace.stop();
    return 0;
}

// Sound settings given on the command line play (or render) this run only; the stored ones stay.
void use_sound_options(const std::string& soundfont, std::optional<int> sample_rate = {},
                       std::optional<double> gain = {}) {
    // Called for its effect: the first call creates and starts the workspace, so start-up has run
    // before the settings are read and changed below.
    cli_workspace();
    TSynth_Settings settings = synth_settings();
    // Starts from a copy of the current settings and replaces only what was given, so an omitted
    // option keeps its present value.
    if (!soundfont.empty()) settings.soundfont = soundfont;
    if (sample_rate) settings.sample_rate = *sample_rate;
    if (gain) settings.gain = *gain;
    set_synth_settings(settings);
}

// Rendering audio takes a while: a terminal sees how far it is, and the loudness it ended at (as a
// script does that asks for the report).
bool save_with_progress(TWorkspace& workspace, const std::string& path, bool report) {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    // The plain path serves every file that is not audio, and audio when standard error is no
    // terminal and no report was asked for.
    if (!(terminal || report) || export_kind(path) != TExport_Kind::audio) return workspace.write_file(path);
    int shown = -1;
    TRender_Progress progress;
    if (terminal)
        progress = [&shown](double fraction) {
            // The fraction is cut to whole percents, and a line is printed only when that number
            // changes: 0.291 and 0.298 both give 29. The assignment inside the call remembers the
            // number shown.
            const int percent = static_cast<int>(fraction * 100);
            if (percent != shown) std::fprintf(stderr, "\rRendering %s: %3d%%", "audio", shown = percent);
            return true;
        };
    // With --report but no terminal, progress is still empty here, so the export shows no
    // percentages and only the loudness line follows.
    const bool saved = workspace.export_audio(path, progress);
    if (terminal) std::fprintf(stderr, "\n");
    if (!saved) return false;
    const TRender_Report& r = workspace.last_render_report();
    std::fprintf(stderr, "Loudness %.1f LUFS, true peak %.1f dBFS (gain %+.1f dB)\n", r.loudness_after, r.peak_after,
                 r.gain_db);
    return true;
}

} // namespace

void add_project_commands(CLI::App& app) {
    // Static because CLI11 fills the options and runs the callbacks after this function has
    // returned, and the callbacks capture nothing. info, events, save and play share project, and
    // save and play share soundfont.
    static std::string project, output, port, soundfont;
    static bool loop = false;
    static std::optional<int> tempo;

    auto* info = app.add_subcommand("info", "Show a project's settings, vectors and channels");
    info->add_option("PROJECT", project, "Project file (.vlt)")->required();
    info->callback([] {
        // The status is written only on failure; otherwise the value it already has stands.
        if (!cli_load(project)) command_exit_status() = exit_failed;
        else print_info(cli_workspace());
    });

    auto* events = app.add_subcommand("events", "Compose a project and list its MIDI events");
    events->add_option("PROJECT", project, "Project file (.vlt)")->required();
    static bool provenance = false;
    events->add_flag("--provenance", provenance,
                     "Add where each note came from: pitch vector, element, value, note, velocity, duration "
                     "and onset vectors");
    events->callback([] {
        TWorkspace& workspace = cli_workspace();
        if (!cli_load(project)) {
            command_exit_status() = exit_failed;
            return;
        }
        // Both settings come after loading and before compose(), so the piece is composed afresh
        // and print_events finds the provenance it looks up.
        workspace.set_regenerate();
        workspace.set_keep_provenance(provenance);
        if (!workspace.compose()) command_exit_status() = exit_failed;
        print_events(workspace, provenance);
    });

    auto* save = app.add_subcommand("save", "Load a project and save or export it: OUT.mid/.midi exports MIDI, "
                                            "OUT.musicxml/.mxl a score, OUT.wav/.flac/.ogg renders audio, anything else "
                                            "is a project file");
    save->add_option("PROJECT", project, "Project file (.vlt)")->required();
    save->add_option("OUT", output, "Output file")->required();
    save->add_option("--soundfont", soundfont, "SoundFont for audio files (default: as in the preferences)")
        ->check(CLI::ExistingFile);
    static std::optional<int> sample_rate;
    static std::optional<double> gain;
    static bool raw_level = false;
    static bool report = false;
    save->add_option("--sample-rate", sample_rate, "Sample rate of audio files, 8000..192000")
        ->check(CLI::Range(8000, 192000));
    save->add_option("--gain", gain, "The synthesizer's gain, 0..10 (default: as in the preferences)")
        ->check(CLI::Range(0.0, 10.0));
    save->add_flag("--no-normalize", raw_level,
                   "Keep the synthesizer's own level instead of bringing audio files to -16 LUFS");
    save->add_flag("--report", report,
                   "Print the loudness and true peak of an audio file on standard error even when it is no "
                   "terminal");
    save->callback([] {
        // The sound settings are in place before the project is loaded and rendered. If loading
        // fails, the condition below stops there and no output file is written.
        use_sound_options(soundfont, sample_rate, gain);
        cli_workspace().set_normalize_audio(!raw_level);
        if (!cli_load(project) || !save_with_progress(cli_workspace(), output, report)) command_exit_status() = exit_failed;
    });

    auto* ports = app.add_subcommand("ports", "List the MIDI output ports");
    // Starting the workspace is enough to list the ports; no project is loaded.
    ports->callback([] { print_ports(cli_workspace()); });

    auto* play_command = app.add_subcommand("play", "Play a project on a MIDI output port");
    play_command->add_option("PROJECT", project, "Project file (.vlt)")->required();
    play_command->add_option("--port", port, "Port number or name (default: as port detection selects)");
    play_command->add_flag("--loop", loop, "Start again at the end (stop with Ctrl-C)");
    play_command->add_option("--tempo", tempo, "Tempo, 32..1024")->check(CLI::Range(32, 1024));
    play_command->add_option("--soundfont", soundfont,
                             "SoundFont of the built-in synthesizer (default: as in the preferences)")
        ->check(CLI::ExistingFile);
    play_command->callback([] {
        use_sound_options(soundfont);
        if (!cli_load(project)) {
            command_exit_status() = exit_failed;
            return;
        }
        // Here the status is always assigned, since play returns one for each way it can end.
        command_exit_status() = play(cli_workspace(), port, loop, tempo);
    });
}
