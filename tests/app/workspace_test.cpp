/*
 * Exercises the workspace against a recorded user interface and recorded MIDI ports: the length of
 * a piece, saving and exporting, recent files, composing, names and scales, port detection and the
 * transport. A test queues the user's replies in ui.answers and ui.files, runs a command, then
 * compares ui.questions, ui.messages, the files written, the settings and the transport state. The
 * ports of the MIDI service can be made busy, added or removed during a test. Playing runs a timer
 * on its own thread, so tests that need exact positions or output pause first.
 */
#include "Workspace_Fixture.h"
#include "synth/Synth_Port.h"

#include "Exceptions.h"
#include "MIDI_Aspect.h"
#include "Patch_Names.h"
#include "Vector_1D.h"
#include "Vector_Kinds.h"
#include "Window_Messages.h"

#include <QDir>
#include <array>
#include <functional>
#include <optional>
#include <thread>

namespace {

// These texts are compared whole with what the user interface was given, so a changed word, space
// or \r in the program fails the tests that use them.
const char* const save_question = "Your file has changed. Do you want to save the changes?";
const char* const no_music_text =
    "I am Sorry, but there is no music to be played. In order to create music, you should at least assign a "
    "vector to one note button in one of the MIDI Channels. \rIf you have not yet created a vector select a "
    "vector or fractal from the front panel and click on it.\rNext drag the newly created vector to the "
    "notes "
    "button and drop it over there. Then press play.";
const char* const no_sound_card_text =
    "Your computer does not have any sound card. You can create music, but you cannot play it. However, you "
    "can create a MIDI file and play the music on another machine.";
const char* const no_free_port_text =
    "There are no MIDI ports to output music to. Please check whether you have another program (e.g. a MIDI "
    "sequencer) that occupies all MIDI ports. Close that program, or free at least one MIDI port and try "
    "again.";

// Base for the tests that need a piece with music. Transport_Test and Synth_Only_Test build on it;
// Port_Detection_Test does not, and a test there has to make its own vector.
class Workspace_Core_Test : public Workspace_Test {
protected:
    // A modified piece with music: a white-noise vector on channel 1's notes.
    TVector* add_music() {
        auto noise = create_vector("White Noise", 64);
        // The cast to a reference throws std::bad_cast if create_vector made some other kind of
        // vector, so a wrong name ends the test here.
        dynamic_cast<T1D_Vector&>(*noise).generate();
        // The list keeps the vector from here on, and the raw pointer that comes back must not be
        // used once new_piece() has emptied the list.
        TVector* vector = workspace->vector_list().add(std::move(noise));
        workspace->bind_vector(aspect_notes, vector);
        return vector;
    }
};

TEST(Song_Length, ThirtySecondNotesOfThePiece) {
    // The denominator index is a power of two: 0 is a whole note, 2 a quarter, 5 a thirty-second.
    // The length is beats * measures * (32 >> index), so 10 measures of 4/4 give 4 * 10 * 8 = 320,
    // and one measure at index 5 with 3 beats gives 3. With 1023 measures of 4/4 the result is
    // 32736, the longest piece of whole 4/4 measures that stays within 32767.
    struct Case {
        int beats, denominator_index, measures, length;
    } cases[] = {{4, 2, 10, 320},     {3, 0, 2, 192}, {3, 5, 1, 3},
                 {4, 2, 1023, 32736}, {7, 3, 1, 28},  {1, 5, 30000, 30000}};
    for (const auto& c : cases)
        EXPECT_EQ(TWorkspace::song_length(c.beats, c.denominator_index, c.measures), c.length)
            << c.beats << "/" << c.denominator_index << " x " << c.measures;
    // Too long a piece names the setting and what still fits.
    const std::pair<std::array<int, 3>, const char*> too_long[] = {
        {{4, 2, 1024},
         "Amount is too large: 1024 measures of 4/4 last 32768 thirty-second notes, but a piece lasts "
         "at most 32767 (1023 measures of 4/4)"},
        {{255, 0, 30000},
         "Amount is too large: 30000 measures of 255/1 last 244800000 thirty-second notes, but a "
         "piece lasts at most 32767 (4 measures of 255/1)"},
    };
    // What still fits is the limit divided by one measure, rounded down. A measure of 4/4 lasts
    // 32, and 32767 / 32 gives 1023. A measure of 255/1 lasts 255 * 32 = 8160, so 4 measures
    // (32640) fit and a fifth does not.
    for (const auto& [meter, message] : too_long) {
        try {
            TWorkspace::song_length(meter[0], meter[1], meter[2]);
            // Reached only when song_length() returns normally; without this line a missing error
            // would pass unnoticed.
            ADD_FAILURE() << message;
        } catch (const ERangeError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
    // A measure of 3/32 lasts 3, and 32767 / 3 rounds down to 10922.
    EXPECT_EQ(TWorkspace::most_measures(3, 5), 10922);
    // piece_length() gives the plain product without the limit: 4 * 2000 * 8 = 64000, a length for
    // which song_length() throws.
    EXPECT_EQ(TWorkspace::piece_length(4, 2, 2000), 64000);
}

// The Amount field tells the length before Play, and the same reason Play would give.
TEST(Song_Length, TheAmountFieldTellsTheLength) {
    // The last three rows leave nothing to compute: beats that are no number, zero measures, and
    // no denominator selected (-1). The hint then falls back to the plain label and reports no
    // error. A piece that is too long does get the full error text, though nothing is thrown.
    struct Case {
        const char *beats, *measures;
        int denominator;
        const char* hint;
    } cases[] = {
        {"4", "10", 2, "Number of measures: 10 of 4/4 last 320 thirty-second notes (at most 1023 measures)"},
        {"4", "1024", 2,
         "Amount is too large: 1024 measures of 4/4 last 32768 thirty-second notes, but a piece lasts at "
         "most "
         "32767 (1023 measures of 4/4)"},
        {"x", "10", 2, "Number of measures"},
        {"4", "0", 2, "Number of measures"},
        {"4", "10", -1, "Number of measures"},
    };
    for (const auto& c : cases) {
        TWorkspace_Controls controls;
        controls.beats_text = c.beats;
        controls.measures_text = c.measures;
        controls.denominator_selection = c.denominator;
        EXPECT_EQ(piece_length_hint(controls), c.hint) << c.beats << " " << c.measures;
    }
}

// The result of query_save() tells whether the caller may go on, not whether something was saved.
// Answering "no" gives true with the piece still modified, while a cancelled dialog or a failed
// write after "yes" gives false, so that the caller does not drop unsaved work.
TEST_F(Workspace_Core_Test, QuerySaveAnswers) {
    struct Case {
        const char* name;
        std::optional<TAnswer> answer; // none: the piece is not modified
        std::optional<std::string> file;
        bool result, saved, still_modified;
    } cases[] = {
        {"unmodified", std::nullopt, std::nullopt, true, false, false},
        {"yes, file chosen", TAnswer::yes, "chosen.vlt", true, true, false},
        {"yes, dialog cancelled", TAnswer::yes, std::nullopt, false, false, true},
        {"yes, the file cannot be written", TAnswer::yes, "missing/chosen.vlt", false, false, true},
        {"no", TAnswer::no, std::nullopt, true, false, true},
        {"cancel", TAnswer::cancel, std::nullopt, false, false, true},
    };
    for (const auto& c : cases) {
        // Rows must start from an unmodified piece. The "no" lets new_piece() discard what the row
        // before left modified; an unmodified piece asks nothing and leaves the answer unused, so
        // the queue is cleared before the row adds its own.
        ui.answers.push_back(TAnswer::no);
        ASSERT_TRUE(workspace->new_piece());
        ui.answers.clear();
        // A file left by an earlier row would otherwise look as if this row had saved it.
        QFile::remove(dir.filePath("chosen.vlt"));
        ui.questions.clear();
        if (c.answer) {
            add_music();
            ASSERT_TRUE(workspace->modified());
            ui.answers.push_back(*c.answer);
            // Only "yes" leads on to the file dialog, so only then is a reply queued, with nullopt
            // for a cancelled dialog. The check for an empty ui.files at the end of the row shows
            // that the reply was used.
            if (*c.answer == TAnswer::yes)
                ui.files.push_back(c.file ? std::optional(path(*c.file)) : std::nullopt);
        }
        EXPECT_EQ(workspace->query_save(), c.result) << c.name;
        EXPECT_EQ(ui.questions,
                  c.answer ? std::vector<std::string>{save_question} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(exists("chosen.vlt"), c.saved) << c.name;
        EXPECT_EQ(workspace->modified(), c.still_modified) << c.name;
        EXPECT_TRUE(ui.files.empty()) << c.name;
    }
}

// Not saving has three forms here: the question is cancelled, the dialog is cancelled, or the
// write fails. In each of them new_piece() returns false and the vector stays. Only the "no" at
// the end empties the list.
TEST_F(Workspace_Core_Test, CancelledQuestionKeepsThePiece) {
    add_music();
    ui.answers.push_back(TAnswer::cancel);
    EXPECT_FALSE(workspace->new_piece());
    EXPECT_EQ(vectors.count(), 1);
    EXPECT_TRUE(workspace->modified());
    ui.answers.push_back(TAnswer::yes);
    ui.files.push_back(std::nullopt);
    EXPECT_FALSE(workspace->new_piece());
    EXPECT_EQ(vectors.count(), 1);
    ui.answers.push_back(TAnswer::yes);
    // The folder named missing does not exist, so the write fails after a file was chosen.
    ui.files.push_back(path("missing/piece.vlt"));
    EXPECT_FALSE(workspace->new_piece());
    EXPECT_EQ(vectors.count(), 1);
    ui.answers.push_back(TAnswer::no);
    EXPECT_TRUE(workspace->new_piece());
    EXPECT_EQ(vectors.count(), 0);
    EXPECT_FALSE(workspace->modified());
}

TEST_F(Workspace_Core_Test, RecentFiles) {
    using Files = std::array<std::string, 4>;
    // Pushing shifts the list and does not remove duplicates: the new name goes first, the others
    // move down one place and the fourth drops out. Pushing "c" onto a, b, c, d therefore gives c,
    // a, b, c. The one exception is a name that is already first, which changes nothing.
    struct Case {
        const char* name;
        Files before;
        std::string pushed;
        Files after;
    } cases[] = {
        {"first file", {"", "", "", ""}, "a", {"a", "", "", ""}},
        {"same file twice", {"a", "b", "", ""}, "a", {"a", "b", "", ""}},
        {"new file drops File 4", {"a", "b", "c", "d"}, "e", {"e", "a", "b", "c"}},
        {"File 3 moves first and stays as File 4", {"a", "b", "c", "d"}, "c", {"c", "a", "b", "c"}},
        {"File 2 moves first", {"a", "b", "", ""}, "b", {"b", "a", "b", ""}},
    };
    for (const auto& c : cases) {
        settings->recent_files() = c.before;
        workspace->push_recent_file(c.pushed);
        EXPECT_EQ(settings->recent_files(), c.after) << c.name;
    }
}

TEST_F(Workspace_Core_Test, OpenPutsTheFileFirstAndRemembersItsFolder) {
    add_music();
    // Writing a project clears the modified flag, so open() below has no question to ask and no
    // answer is queued for it.
    ASSERT_TRUE(workspace->write_file(path("song.vlt")));
    // The file stands second here. Opening it puts it first and shifts the rest, so x, song, y, z
    // becomes song, x, song, y, and z drops out.
    settings->recent_files() = {"x", path("song.vlt"), "y", "z"};
    ui.files.push_back(path("song.vlt"));
    ASSERT_TRUE(workspace->open());
    EXPECT_EQ(settings->recent_files(),
              (std::array<std::string, 4>{path("song.vlt"), "x", path("song.vlt"), "y"}));
    EXPECT_EQ(settings->last_dir(), dir.path().toStdString());
    // Still one vector: the piece read from the file replaces the one in memory and is not added
    // to it.
    EXPECT_EQ(vectors.count(), 1);
    EXPECT_EQ(workspace->caption(), "a Velutone - song.vlt");
}

TEST_F(Workspace_Core_Test, SaveAsNamesThePieceAndLaterSavesGoThere) {
    add_music();
    ui.files.push_back(path("named.vlt"));
    ASSERT_TRUE(workspace->save_as());
    EXPECT_EQ(workspace->caption(), "a Velutone - named.vlt");
    EXPECT_EQ(workspace->file_name(), path("named.vlt"));
    EXPECT_EQ(settings->recent_files()[0], path("named.vlt"));
    EXPECT_EQ(settings->last_dir(), dir.path().toStdString());
    EXPECT_FALSE(workspace->modified());
    // A change made after the first save, so the 512 found in the file can only have been written
    // by save(), for which no dialog reply is queued.
    workspace->tempo_changed(512);
    EXPECT_TRUE(workspace->save());
    EXPECT_TRUE(ui.files.empty());
    EXPECT_NE(read("named.vlt").find("\r\nTempo = 512\r\n"), std::string::npos);
    // A cancelled dialog makes save_as() return false and must leave the name from the earlier
    // save in place.
    ui.files.push_back(std::nullopt);
    EXPECT_FALSE(workspace->save_as());
    EXPECT_EQ(workspace->file_name(), path("named.vlt"));
}

// An export is a copy of the music: the piece keeps its project's name, caption, modified flag and
// recent files, whatever case the extension is written in.
TEST_F(Workspace_Core_Test, ExportsLeaveThePieceItsProject) {
    add_music();
    ASSERT_TRUE(workspace->write_file(path("song.vlt")));
    // The last extension alone decides, in upper or lower case: .mid and .midi are exports, while
    // piece.mid.vlt is a project. A name without an extension is a project too and is used as it
    // stands, with nothing appended.
    struct Case {
        const char* name;
        bool midi;
    } cases[] = {{"piece.mid", true},  {"piece.MID", true},      {"piece.Mid", true}, {"piece.midi", true},
                 {"piece.MIDI", true}, {"piece.mid.vlt", false}, {"piece", false},    {"piece.vlt", false}};
    for (const auto& c : cases) {
        settings->recent_files() = {"a", "b", "c", "d"};
        // Raised by hand because the project written at the end of each row clears it. An export
        // has to leave it raised, and a project save has to lower it.
        workspace->set_modified();
        ui.files.push_back(path(c.name));
        ASSERT_TRUE(workspace->save_as()) << c.name;
        // A Standard MIDI File begins with the four letters MThd, so the first bytes tell which of
        // the two formats was written, whatever the file is called.
        EXPECT_EQ(read(c.name).substr(0, 4), c.midi ? "MThd" : "Exte") << c.name;
        const std::string project = c.midi ? "song.vlt" : c.name;
        EXPECT_EQ(workspace->caption(), "a Velutone - " + project) << c.name;
        EXPECT_EQ(workspace->file_name(), path(project)) << c.name;
        EXPECT_EQ(workspace->modified(), c.midi) << c.name;
        EXPECT_EQ(settings->recent_files()[0], c.midi ? "a" : path(c.name)) << c.name;
        // The project rows rename the piece, so the name goes back to song.vlt and no row depends
        // on the one before it.
        ASSERT_TRUE(workspace->write_file(path("song.vlt")));
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

// A piece without a project name is saved as a project; choosing an export there keeps it unsaved, so
// that the question about changes does not let it go.
TEST_F(Workspace_Core_Test, SaveWithoutANameAsksForAProject) {
    add_music();
    ui.files.push_back(path("first.mid"));
    EXPECT_FALSE(workspace->save());
    EXPECT_EQ(read("first.mid").substr(0, 4), "MThd");
    EXPECT_EQ(workspace->file_name(), "");
    EXPECT_TRUE(workspace->modified());
    // The dialog was opened once and with the project filter, although the reply named a MIDI
    // file: the chosen extension, not the filter, decides the format.
    ASSERT_EQ(ui.file_filters.size(), 1u);
    EXPECT_EQ(ui.file_filters[0], "Velutone file (*.vlt)|*.vlt");
    ui.files.push_back(path("first.vlt"));
    EXPECT_TRUE(workspace->save());
    EXPECT_EQ(workspace->file_name(), path("first.vlt"));
    EXPECT_FALSE(workspace->modified());
}

TEST_F(Workspace_Core_Test, AFailedSaveIsNoRecentFile) {
    add_music();
    settings->recent_files() = {"a", "b", "c", "d"};
    // One project and one export, both into a folder that does not exist. Each fails with one
    // message, hence the two counted below, and neither changes the recent files or gives the
    // piece a name.
    for (const char* name : {"missing/piece.vlt", "missing/piece.mid"}) {
        ui.files.push_back(path(name));
        EXPECT_FALSE(workspace->save_as()) << name;
        EXPECT_EQ(settings->recent_files()[0], "a") << name;
        EXPECT_EQ(workspace->file_name(), "") << name;
    }
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(Workspace_Core_Test, SavingAProjectClearsModifiedButExportingDoesNot) {
    add_music();
    ASSERT_TRUE(workspace->write_file(path("piece.mid")));
    EXPECT_TRUE(workspace->modified());
    ASSERT_TRUE(workspace->write_file(path("piece.vlt")));
    EXPECT_FALSE(workspace->modified());
}

// An export needs composed music, so a piece with no vector on its notes is refused before any
// file is created, with the same text that Play shows.
TEST_F(Workspace_Core_Test, ExportWithoutMusicWritesNothing) {
    EXPECT_FALSE(workspace->write_file(path("silence.mid")));
    EXPECT_EQ(ui.messages, std::vector<std::string>{no_music_text});
    EXPECT_FALSE(exists("silence.mid"));
}

TEST_F(Workspace_Core_Test, CannotWriteKeepsThePreviousFile) {
    add_music();
    ASSERT_TRUE(workspace->write_file(path("keep.vlt")));
    const std::string previous = read("keep.vlt");
    // A folder where the file should go: creating it fails, whoever runs the test.
    ASSERT_TRUE(QDir(dir.path()).mkpath("taken.vlt/inside"));
    // Makes the piece differ from keep.vlt, so the checks below can tell whether a failed write
    // replaced the earlier file or lowered the modified flag.
    workspace->tempo_changed(100);
    EXPECT_FALSE(workspace->write_file(path("taken.vlt")));
    EXPECT_FALSE(workspace->write_file(path("missing/piece.vlt")));
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const std::string& name : {std::string("taken.vlt"), std::string("missing/piece.vlt")}) {
        // Only the start of the message is compared, up to the error's name; the wording after it
        // is left open.
        const std::string start = "Cannot write: " + path(name) + " due to EInOutError. ";
        const std::string& message = ui.messages[name == "taken.vlt" ? 0 : 1];
        EXPECT_EQ(message.substr(0, start.size()), start) << message;
    }
    EXPECT_EQ(read("keep.vlt"), previous);
    EXPECT_EQ(workspace->file_name(), path("keep.vlt"));
    EXPECT_EQ(workspace->caption(), "a Velutone - keep.vlt");
    EXPECT_TRUE(workspace->modified());
    // Hidden files are counted too, so a partly written file left behind by either failure would
    // push the number above four. The folder taken.vlt does not count, because QDir::Files lists
    // no folders.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4)
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(" ").toStdString();
}

TEST_F(Workspace_Core_Test, ComposeWithoutNotesSaysSorry) {
    TVector* vector = add_music();
    // Leaves the piece with one vector on the speed of channel 3 and none on notes. That still
    // counts as no music, since a vector on another aspect makes no notes by itself.
    workspace->composition().set_vector(aspect_notes, nullptr);
    workspace->composition().channel(3).set_vector(aspect_speed, vector);
    ui.messages.clear();
    EXPECT_FALSE(workspace->compose());
    EXPECT_EQ(ui.messages, std::vector<std::string>{no_music_text});
    // Notes on any one channel are enough; it need not be channel 1.
    workspace->composition().channel(3).set_vector(aspect_notes, vector);
    EXPECT_TRUE(workspace->compose());
    EXPECT_GT(workspace->events().count(), 0);
    // A successful compose lowers the flag, so the event list counts as up to date until something
    // changes.
    EXPECT_FALSE(workspace->regenerate());
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Composing keeps a record per note for the piano roll unless told not to; a record left from an
// earlier piece must never outlive it.
TEST_F(Workspace_Core_Test, ComposeKeepsWhereNotesCameFromUnlessSwitchedOff) {
    add_music();
    ASSERT_TRUE(workspace->compose());
    const int notes = workspace->provenance().count();
    EXPECT_GT(notes, 0);
    workspace->set_keep_provenance(false);
    // The compose before has lowered this flag. It is raised by hand so that the next compose does
    // its full work under the new setting and not with the list already made.
    workspace->set_regenerate();
    ASSERT_TRUE(workspace->compose());
    EXPECT_EQ(workspace->provenance().count(), 0);
    workspace->set_keep_provenance(true);
    workspace->set_regenerate();
    ASSERT_TRUE(workspace->compose());
    EXPECT_EQ(workspace->provenance().count(), notes);
}

TEST_F(Workspace_Core_Test, PatchNamesFromTheFile) {
    // Mixes both kinds of line end, spaces at either end of a name and a last line without an end.
    // The names must come out without \r or \n but with their spaces.
    write_program_file("three.ini", "Piano\nOrgan  \r\n Flute");
    workspace->load_patch_names(path("three.ini"));
    EXPECT_EQ(patch_names()[0], "Piano");
    EXPECT_EQ(patch_names()[1], "Organ  ");
    EXPECT_EQ(patch_names()[2], " Flute");
    // A file with fewer than 128 lines is no error: the remaining patches get empty names, not
    // numbers, and no message appears.
    for (int n = 3; n < 128; ++n)
        EXPECT_EQ(patch_names()[static_cast<size_t>(n)], "") << n;
    EXPECT_TRUE(ui.messages.empty());

    workspace->load_patch_names(path("none.ini"));
    // When the file cannot be opened, all 128 names become their own numbers, so none of the names
    // read above stays in use.
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ(patch_names()[static_cast<size_t>(n)], std::to_string(n)) << n;
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "Error while opening the file with names of the patches (" + path("none.ini") +
                               "). This file must be in your directory " + program_dir() +
                               ". The patches don't have names now, but just numbers."});
}

TEST_F(Workspace_Core_Test, ToneScalesFillTheSelector) {
    EXPECT_EQ(workspace->controls().tone_scales, (std::vector<std::string>{"Major", "Minor", "Dorian"}));
    EXPECT_EQ(workspace->controls().tone_scale_selection, 0);
    EXPECT_EQ(workspace->controls().tonica_selection, 0);
    // Without a tonic as second argument the scale brings its own: Dorian moves the selection to
    // 2.
    workspace->select_scale_by_name("Dorian");
    EXPECT_EQ(workspace->controls().tone_scale_selection, 2);
    EXPECT_EQ(workspace->controls().tonica_selection, 2);
    // A tonic given by name overrides the scale's own; g is 7 when semitones are counted from c at
    // 0.
    workspace->select_scale_by_name("Minor", "g");
    EXPECT_EQ(workspace->controls().tonica_selection, 7);
    // An unknown name clears the selection to -1 and does not keep the scale chosen before.
    workspace->select_scale_by_name("Lost");
    EXPECT_EQ(workspace->controls().tone_scale_selection, -1);
}

TEST_F(Workspace_Core_Test, NoToneScaleCannotBeSelected) {
    write_program_file("Scale.ini", "\r\n");
    // The file has no scales, so there is nothing to select and the index stays at -1. During
    // start() the error ends up as a message to the user, while a direct call of
    // load_tone_scales() lets the exception reach its caller.
    start();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Could not select scale #-1"});
    try {
        workspace->load_tone_scales(path("Scale.ini"));
        ADD_FAILURE() << "no error";
    } catch (const EApplication_Error& error) {
        EXPECT_STREQ(error.what(), "Could not select scale #-1");
    }
}

class Port_Detection_Test : public Workspace_Test {};

TEST_F(Port_Detection_Test, RolandIsPlayedMidiOutIsSynchronised) {
    // The last port with "Roland" in its name is selected for playing, and the last with "MIDI
    // Out" becomes the synchronised one; without a match each is 0. So Roland A, Wave, Roland B
    // select 2, and MIDI Out 1, Synth, MIDI Out 2 synchronise 2. A stored port is kept and not
    // searched for: 0 stays 0 although MIDI Out 2 would match at 1, and 5 stays 5 although there
    // are only two ports.
    struct Case {
        std::vector<std::string> names;
        int stored; // midi_out_port before the start; -1 none
        int selection, midi_out_port;
    } cases[] = {
        {{"Roland A", "Wave", "Roland B"}, -1, 2, 0},
        {{"MIDI Out 1", "Synth", "MIDI Out 2"}, -1, 0, 2},
        {{"Synth", "Wave"}, -1, 0, 0},
        {{"Synth", "MIDI Out", "Roland MIDI Out"}, -1, 2, 2},
        {{"MIDI Out 1", "MIDI Out 2"}, 0, 0, 0},
        {{"Synth", "MIDI Out"}, 5, 0, 5},
    };
    for (const auto& c : cases) {
        TRecording_MIDI_Service ports(c.names);
        TMIDI_Service_Scope scope(ports);
        start(true);
        if (c.stored >= 0) {
            // The first start has already detected a port and stored it, so the wanted value is
            // written over that and the workspace is started again to read it.
            settings->set_midi_out_port(static_cast<std::int16_t>(c.stored));
            start();
        }
        EXPECT_EQ(workspace->controls().soundcards, c.names);
        EXPECT_EQ(workspace->controls().soundcard_selection, c.selection) << c.names[0];
        EXPECT_EQ(settings->midi_out_port(), c.midi_out_port) << c.names[0];
        EXPECT_EQ(workspace->player().sync_port(), c.midi_out_port) << c.names[0];
        QSettings stored(dir.filePath("settings.ini"), QSettings::IniFormat);
        EXPECT_EQ(stored.value("MIDI Out").toInt(), c.midi_out_port) << c.names[0];
        EXPECT_TRUE(ui.messages.empty());
        // The ports and their scope are local to this row, so the workspace that uses them has to
        // be destroyed before they are.
        workspace.reset();
    }
}

TEST_F(Port_Detection_Test, NoPortMeansNoPlayButFilesStillWork) {
    TRecording_MIDI_Service none({});
    TMIDI_Service_Scope scope(none);
    start(true);
    EXPECT_EQ(ui.messages, std::vector<std::string>{no_sound_card_text});
    EXPECT_FALSE(workspace->transport().play_possible);
    EXPECT_FALSE(workspace->controls().soundcards_enabled);
    EXPECT_EQ(workspace->controls().soundcards_hint, "No soundcard present");
    EXPECT_EQ(workspace->controls().soundcard_selection, -1);
    auto noise = create_vector("White Noise", 64);
    dynamic_cast<T1D_Vector&>(*noise).generate();
    workspace->bind_vector(aspect_notes, workspace->vector_list().add(std::move(noise)));
    ui.messages.clear();
    // Play reports that no port is free and does not repeat the text about the sound card.
    // Composing for a file needs no port, so the two writes below succeed.
    workspace->play();
    EXPECT_FALSE(workspace->playing());
    EXPECT_EQ(ui.messages, std::vector<std::string>{no_free_port_text});
    EXPECT_TRUE(workspace->write_file(path("offline.mid")));
    EXPECT_EQ(read("offline.mid").substr(0, 4), "MThd");
    EXPECT_TRUE(workspace->write_file(path("offline.vlt")));
    // With no port selected, the project stores the key with an empty value.
    EXPECT_NE(read("offline.vlt").find("\r\nSoundcard = \r\n"), std::string::npos);
    workspace.reset();
}

TEST_F(Port_Detection_Test, MarkPortsShowsWhichPortsOpened) {
    const std::string long_name(45, 'x');
    TRecording_MIDI_Service ports({"Alpha", "Beta", long_name});
    TMIDI_Service_Scope scope(ports);
    start(true);
    ports.port(1).set_busy(true);
    // The busy port is the selected one. It gets two spaces in place of the star, and the
    // selection moves to Alpha at 0, which did open.
    workspace->port_selection_changed(1);
    ASSERT_TRUE(workspace->mark_ports());
    EXPECT_EQ(workspace->controls().soundcards,
              (std::vector<std::string>{"* Alpha", "  Beta", "* " + long_name}));
    EXPECT_EQ(workspace->controls().soundcard_selection, 0);
    ports.port(1).set_busy(false);
    // Closes what the first marking opened, so the second one starts from closed ports.
    workspace->player().close_ports();
    // The name of 45 characters was shown whole in the first marking; now that its port is the
    // selected one it is cut to 40 behind the star.
    workspace->port_selection_changed(2);
    ASSERT_TRUE(workspace->mark_ports());
    EXPECT_EQ(workspace->controls().soundcards,
              (std::vector<std::string>{"* Alpha", "* Beta", "* " + long_name.substr(0, 40)}));
    EXPECT_EQ(workspace->controls().soundcard_selection, 2);
    workspace->player().close_ports();
    // With every port busy none can be opened, and mark_ports() reports this by returning false.
    for (int i = 0; i < 3; ++i)
        ports.port(i).set_busy(true);
    EXPECT_FALSE(workspace->mark_ports());
    workspace.reset();
}

// The transport is one state machine over the workspace and the player; each row runs its commands
// from a fresh piece with music and checks where they lead.
class Transport_Test : public Workspace_Core_Test {};

enum class Command { play, pause, step, stop, rewind, music_ended, deliver };

// The table below fills these fields by position, so a change of their order must be made in the
// rows as well. A paused piece still counts as playing and running and keeps its port open; only
// its timer is stopped.
struct Transport_Expectation {
    bool playing, running;
    std::optional<bool> timer_stopped; // none: depends on when the step's firing came
    bool play_down, pause_down, stop_down, controls_enabled, port_open;
};

TEST_F(Transport_Test, CommandsLeadToTheirStates) {
    using C = Command;
    // Stopping takes two steps. Right after stop() the stop button is down; once the posted
    // notification is delivered, the pause button is down instead. The end of the music by itself
    // is no stop: the piece stays playing with the port open, paused at the start, and Play
    // resumes it. Rewinding keeps the state it finds, whether playing or paused.
    struct Case {
        const char* name;
        std::vector<Command> commands;
        Transport_Expectation expected;
    } cases[] = {
        {"idle", {}, {false, false, true, false, false, true, false, false}},
        {"play", {C::play}, {true, true, false, true, false, false, true, true}},
        {"pause", {C::play, C::pause}, {true, true, true, false, true, false, true, true}},
        {"resume", {C::play, C::pause, C::play}, {true, true, false, true, false, false, true, true}},
        {"step", {C::play, C::pause, C::step}, {true, true, std::nullopt, false, true, false, true, true}},
        {"stop", {C::play, C::stop}, {false, false, true, false, false, true, false, false}},
        {"stop, then its notification",
         {C::play, C::stop, C::deliver},
         {false, false, true, false, true, false, false, false}},
        {"stop while paused",
         {C::play, C::pause, C::stop, C::deliver},
         {false, false, true, false, true, false, false, false}},
        {"rewind while playing", {C::play, C::rewind}, {true, true, false, true, false, false, true, true}},
        {"rewind while paused",
         {C::play, C::pause, C::rewind},
         {true, true, true, false, true, false, true, true}},
        {"end of music", {C::play, C::music_ended}, {true, true, true, false, true, false, true, true}},
        {"play after end of music",
         {C::play, C::music_ended, C::play},
         {true, true, false, true, false, false, true, true}},
        {"stop when idle", {C::stop, C::deliver}, {false, false, true, false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        add_music();
        workspace->tempo_changed(32); // slow enough that the music cannot end during a row
        for (Command command : c.commands) {
            switch (command) {
            case C::play:
                workspace->play();
                break;
            case C::pause:
                workspace->pause();
                break;
            case C::step:
                workspace->step();
                break;
            case C::stop:
                workspace->stop();
                break;
            case C::rewind:
                workspace->rewind();
                break;
            case C::music_ended:
                // Hands the message over directly, as if the timer had reached the end, so the row
                // need not wait for the music.
                workspace->handle_message({msg_music_ended, 0, 0});
                break;
            case C::deliver:
                deliver();
                break;
            }
        }
        const TTransport_State& t = workspace->transport();
        const Transport_Expectation& e = c.expected;
        EXPECT_EQ(workspace->playing(), e.playing);
        EXPECT_EQ(workspace->player().running(), e.running);
        // After a step the timer may or may not have fired yet, so that row leaves the value open
        // and the check is skipped.
        if (e.timer_stopped) {
            EXPECT_EQ(workspace->player().timer_stopped(), *e.timer_stopped);
        }
        EXPECT_EQ(t.play_down, e.play_down);
        EXPECT_EQ(t.pause_down, e.pause_down);
        EXPECT_EQ(t.stop_down, e.stop_down);
        EXPECT_EQ(t.controls_enabled, e.controls_enabled);
        EXPECT_EQ(service.port(0).is_open(), e.port_open);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
        // A row may end with the timer running, so it is stopped before the workspace goes. What
        // stop() posted is then thrown away, or the next row's deliver() could hand an old end of
        // music to the new workspace.
        workspace->stop();
        workspace.reset();
        ui.take_posted();
    }
}

TEST_F(Transport_Test, RewindAndEndOfMusicGoBackToTheStart) {
    add_music();
    workspace->play();
    // The timer must be stopped here, or it could move the position on before the checks read it.
    workspace->pause();
    workspace->song_position_changed(40);
    EXPECT_EQ(workspace->transport().position, 40);
    // Shows that the move to 40 really passed some events; otherwise the zero after the rewind
    // would prove nothing.
    EXPECT_GT(workspace->player().event_index(), 0);
    workspace->rewind();
    EXPECT_EQ(workspace->player().position(), 0);
    EXPECT_EQ(workspace->player().event_index(), 0);
    EXPECT_EQ(workspace->transport().position, 0);
    EXPECT_EQ(workspace->transport().highlighted_event, 0);
    // Moves away from the start again, so the zeros that follow come from the end of the music and
    // not from the rewind above.
    workspace->song_position_changed(40);
    workspace->handle_message({msg_music_ended, 0, 0});
    EXPECT_EQ(workspace->player().position(), 0);
    EXPECT_EQ(workspace->player().event_index(), 0);
    EXPECT_EQ(workspace->transport().position, 0);
    workspace->stop();
}

TEST_F(Transport_Test, StopSilencesAndClosesThePort) {
    add_music();
    workspace->play();
    ASSERT_TRUE(service.port(0).is_open());
    // Drops what Play has sent so far. The timer may still add notes before the stop, which is why
    // the loop below picks out one kind of message and does not compare the whole record.
    service.port(0).clear();
    workspace->stop();
    EXPECT_FALSE(service.port(0).is_open());
    int all_notes_off = 0;
    // Status 0xB0 to 0xBF is a control change, and controller 123 is All Notes Off. The mask 0xF0
    // removes the channel number, so the count covers all 16 channels.
    for (const auto& m : service.port(0).messages())
        if ((m.status & 0xF0) == 0xB0 && m.data1 == 123) ++all_notes_off;
    EXPECT_EQ(all_notes_off, 16);
    bool ended = false;
    // Stopping by hand posts the same message as reaching the end; it is what the deliver command
    // passes on in the table above.
    for (const auto& m : ui.take_posted())
        ended = ended || m.message == msg_music_ended;
    EXPECT_TRUE(ended);
}

TEST_F(Transport_Test, PlayWithoutMusicOrFreePortStaysIdle) {
    struct Case {
        const char* name;
        bool music, ports_busy;
        const char* message;
    } cases[] = {{"no music", false, false, no_music_text}, {"ports busy", true, true, no_free_port_text}};
    for (const auto& c : cases) {
        start();
        if (c.music) add_music();
        ui.messages.clear();
        for (int i = 0; i < 2; ++i)
            service.port(i).set_busy(c.ports_busy);
        workspace->play();
        EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_FALSE(workspace->playing()) << c.name;
        EXPECT_FALSE(workspace->player().running()) << c.name;
        EXPECT_FALSE(workspace->transport().controls_enabled) << c.name;
        EXPECT_FALSE(service.port(0).is_open()) << c.name;
        // The ports belong to the fixture and outlive the workspace of this row, so the busy flags
        // are taken off again here.
        for (int i = 0; i < 2; ++i)
            service.port(i).set_busy(false);
        workspace.reset();
    }
}

// The built-in synthesizer as the only port: when it cannot open, Play says why.
class Synth_Only_Test : public Workspace_Core_Test {
protected:
    // A fixture's constructor runs before SetUp(), so the ports are already replaced when the
    // set-up begins.
    Synth_Only_Test() { service = TRecording_MIDI_Service({synth_port_name}); }
};

TEST_F(Synth_Only_Test, ASynthesizerThatCannotOpenNamesTheCause) {
    add_music();
    service.port(0).set_busy(true);
    ui.messages.clear();
    // Two busy ports gave the general text about free ports in the test before; a single port is
    // named together with the error it raised.
    workspace->play();
    EXPECT_FALSE(workspace->playing());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The MIDI output port: Velutone synthesizer could not be "
                                                    "opened. The error was: The device Velutone synthesizer is "
                                                    "in use by another program"});
}

TEST_F(Transport_Test, PlayGoesToTheSelectedPortAndMarksTheList) {
    add_music();
    workspace->port_selection_changed(1);
    workspace->play();
    EXPECT_EQ(workspace->player().play_port(), 1);
    // A star means that a port could be opened, not that it is played on, so both have one while
    // play_port() is 1.
    EXPECT_EQ(workspace->controls().soundcards, (std::vector<std::string>{"* Port A", "* Port B"}));
    workspace->stop();
}

TEST_F(Transport_Test, ThePortChosenIsFoundByNameAndNeverSwappedForAnother) {
    add_music();
    // Counts the note-on messages a port has recorded, on any channel: status 0x90 to 0x9F. The
    // comparison adds 1 or 0.
    auto notes_played = [this](int device) {
        int notes = 0;
        for (const auto& m : service.port(device).messages()) notes += (m.status & 0xF0) == 0x90;
        return notes;
    };
    workspace->port_selection_changed(1);
    service.port(1).set_busy(true);
    ui.messages.clear();
    // Port A is free and could play, but a port the user chose must not be replaced silently, so
    // Play fails and names Port B.
    workspace->play();
    EXPECT_FALSE(workspace->playing());
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The MIDI output port: Port B could not be opened. The error "
                                                    "was: The device Port B is in use by another program"});
    EXPECT_FALSE(service.port(0).is_open());
    service.port(1).set_busy(false);

    // A device that appears in front moves Port B to number 2; Play still goes there.
    service.add_port(0, "Port 0");
    // The numbers are now 0 for Port 0, 1 for Port A and 2 for Port B. Using the old number 1
    // would play on Port A, which the check of notes_played(1) below would catch.
    workspace->play();
    ASSERT_TRUE(workspace->playing());
    EXPECT_EQ(workspace->player().play_port(), 2);
    EXPECT_EQ(workspace->player().port_name(2), "Port B");
    // Notes arrive from the timer's thread, so this waits for the first one, but no longer than
    // about 200 * 5 ms = 1 s.
    for (int i = 0; i < 200 && notes_played(2) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(notes_played(2), 0);
    EXPECT_EQ(notes_played(1), 0);
    workspace->stop();

    service.remove_port(2);
    ui.messages.clear();
    workspace->play();
    EXPECT_FALSE(workspace->playing());
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"The MIDI output port: Port B is no longer available. Select another port."});
}

TEST_F(Transport_Test, TogglesAndTheirHints) {
    add_music();
    // Each row ties together three things that must change at once: the button, the hint, and the
    // effect behind them. For loop and sync the effect is in the player, for global it is in
    // vector_info().
    struct Case {
        const char* name;
        void (TWorkspace::*toggle)();
        std::function<bool(TWorkspace&)> down;
        std::function<bool(TWorkspace&)> effect;
        const char* on_hint;
        const char* off_hint;
        std::function<std::string(TWorkspace&)> hint;
    } cases[] = {
        {"loop", &TWorkspace::toggle_loop, [](TWorkspace& w) { return w.transport().loop_down; },
         [](TWorkspace& w) { return w.player().loop(); }, "Stop when end of music is reached",
         "Loop when end of music is reached", [](TWorkspace& w) { return w.transport().loop_hint; }},
        {"sync", &TWorkspace::toggle_sync, [](TWorkspace& w) { return w.transport().sync_down; },
         [](TWorkspace& w) { return w.player().sync(); }, "Stop synchronization of external sequencer",
         "Start synchronization of external sequencer",
         [](TWorkspace& w) { return w.transport().sync_hint; }},
        {"global", &TWorkspace::toggle_global, [](TWorkspace& w) { return w.transport().global_down; },
         [](TWorkspace&) { return vector_info().global_range; }, "Switch global off", "Switch global on",
         [](TWorkspace& w) { return w.transport().global_hint; }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hint(*workspace), c.off_hint) << c.name;
        // Two full rounds show that switching off restores the first hint and that the toggle
        // works again afterwards. The last value is false, so each toggle is left off.
        for (bool on : {true, false, true, false}) {
            (workspace.get()->*c.toggle)();
            EXPECT_EQ(c.down(*workspace), on) << c.name;
            EXPECT_EQ(c.effect(*workspace), on) << c.name;
            EXPECT_EQ(c.hint(*workspace), on ? c.on_hint : c.off_hint) << c.name;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Global changes the ranges the aspects scale from, so the next Play must generate anew.
TEST_F(Transport_Test, GlobalWhilePausedRegeneratesOnResume) {
    add_music();
    auto other = create_vector("Brown Noise", 64);
    dynamic_cast<T1D_Vector&>(*other).generate();
    workspace->vector_list().add(std::move(other));
    workspace->play();
    workspace->pause();
    ASSERT_FALSE(workspace->regenerate());
    // Both flags are down before the toggle, so finding them raised below can only be due to it.
    workspace->vector_list().set_modified(false);
    workspace->toggle_global();
    EXPECT_TRUE(workspace->modified());
    EXPECT_TRUE(workspace->regenerate());
    workspace->stop();
}

// The timer reads the event list on its own thread: whatever makes the list anew while the piece
// plays must find the timer stopped.
TEST_F(Transport_Test, TheEventListIsMadeAnewOnlyWhileTheTimerIsStopped) {
    // Stands in as the workspace's view and notes, at the moment the list is renewed, whether the
    // timer was stopped. Checking after the command would be too late, since Play starts the timer
    // again.
    struct TTimer_Witness : TWorkspace_View {
        TWorkspace* workspace = nullptr;
        std::vector<bool> stopped;
        void event_list_changed() override { stopped.push_back(workspace->player().timer_stopped()); }
    } witness;
    witness.workspace = workspace.get();
    struct Case {
        const char* name;
        std::function<void(TWorkspace&)> command;
        bool plays_on;
    } cases[] = {
        {"Play after a change", [](TWorkspace& w) { w.play(); }, true},
        {"MIDI export", [this](TWorkspace& w) { ASSERT_TRUE(w.write_file(path("while.mid"))); }, false},
    };
    add_music();
    for (const auto& c : cases) {
        workspace->play();
        ASSERT_TRUE(workspace->playing()) << c.name;
        ASSERT_FALSE(workspace->player().timer_stopped()) << c.name;
        // Makes the event list out of date, so the command that follows has to compose again;
        // otherwise the witness would see nothing.
        workspace->changed();
        // Attached only after the first Play, so that just the renewal made by the command is
        // recorded.
        workspace->set_view(&witness);
        witness.stopped.clear();
        c.command(*workspace);
        // The witness is a local object and the workspace belongs to the fixture, so the pointer
        // is taken back before the witness ends.
        workspace->set_view(nullptr);
        // Exactly one entry is expected: a second renewal would fail as well as one made with the
        // timer running.
        EXPECT_EQ(witness.stopped, std::vector<bool>{true}) << c.name;
        // Play goes on with the new list, while an export leaves the piece paused at the start.
        EXPECT_EQ(workspace->player().timer_stopped(), !c.plays_on) << c.name;
        EXPECT_EQ(workspace->transport().pause_down, !c.plays_on) << c.name;
        EXPECT_EQ(workspace->transport().position, 0) << c.name;
        workspace->stop();
    }
}

TEST_F(Transport_Test, TempoAndPatchTakeEffectWhilePlaying) {
    add_music();
    workspace->play();
    ASSERT_TRUE(workspace->playing());
    // Lowered so that the modified flag checked after the loop can only come from the tempo
    // changes.
    workspace->vector_list().set_modified(false);
    // The period fits 60000 / (8 * tempo), the milliseconds of a thirty-second note at that many
    // quarter notes a minute: 60000 / 2048 is about 29.3, giving 29, and 60000 / 256 is about
    // 234.4, giving 234.
    struct Case {
        int tempo, period;
    } cases[] = {{256, 29}, {32, 234}, {1024, 7}};
    for (const auto& c : cases) {
        workspace->tempo_changed(c.tempo);
        EXPECT_EQ(workspace->player().period(), c.period) << c.tempo;
        EXPECT_EQ(workspace->events().get_tempo(), c.tempo);
    }
    EXPECT_TRUE(workspace->modified());
    // The tempo only changes how fast the events are played, so the piece is modified but its
    // event list stays valid.
    EXPECT_FALSE(workspace->regenerate());
    // Pausing keeps the timer from sending notes after the record is cleared, so the patch change
    // is the one message found.
    workspace->pause();
    service.port(0).clear();
    workspace->handle_message({msg_patch_changed, 2, 40});
    EXPECT_EQ(workspace->composition().channel(2).patch(), 40);
    const auto sent = service.port(0).messages();
    ASSERT_EQ(sent.size(), 1u);
    // Channels count from 1 in the program and from 0 in MIDI, so channel 2 is sent as program
    // change 0xC0 + 1.
    EXPECT_EQ(sent[0].status, 0xC1);
    EXPECT_EQ(sent[0].data1, 40);
    workspace->stop();
}

TEST_F(Transport_Test, ChannelMessagesSetThePlayFlags) {
    // The rows build on each other and cannot be reordered: toggling 3 twice restores it, solo
    // leaves 7 alone, then 2 is added and 7 removed. The last message names channel 9 but switches
    // on all 16.
    struct Case {
        int message, channel;
        std::vector<int> on_after; // channels on afterwards
    } cases[] = {
        {msg_channel_toggle, 3, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {msg_channel_toggle, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {msg_channel_solo, 7, {7}},
        {msg_channel_on, 2, {2, 7}},
        {msg_channel_off, 7, {2}},
        {msg_channel_all_on, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        workspace->handle_message({c.message, c.channel, 0});
        std::vector<int> on;
        for (int channel = 1; channel <= 16; ++channel)
            if (workspace->player().channel_on(channel)) on.push_back(channel);
        EXPECT_EQ(on, c.on_after) << c.message << " " << c.channel;
    }
}

} // namespace
