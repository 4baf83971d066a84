/*
 * Checks exporting from the bottom up: the format a file name stands for, the choices the dialog
 * derives from that name, and the rendering of a job to an audio file on its own thread. The
 * format and choice tests work on strings alone and touch no files. The render tests build a short
 * or long piece in memory, write into a temporary folder of their own and are skipped when no
 * SoundFont is installed.
 */
#include "Background_Render.h"
#include "Decoded_Audio.h"
#include "Export_Choice.h"
#include "MIDI_Out_File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

TEST(Export_Format, TheExtensionNamesTheFormatInAnyCase) {
    // Each row gives a path and the whole answer expected for it. The mixed capitals check that
    // case is ignored, and the two MusicXML endings share a kind but differ in caption.
    struct {
        const char* path;
        TExport_Kind kind;
        const char* caption;
        bool audio;
    } const cases[] = {
        {"/m/piece.mid", TExport_Kind::midi, "MIDI file", false},
        {"/m/piece.MIDI", TExport_Kind::midi, "MIDI file", false},
        {"/m/piece.musicxml", TExport_Kind::musicxml, "MusicXML score", false},
        {"/m/piece.MXL", TExport_Kind::musicxml, "Compressed MusicXML score", false},
        {"/m/piece.Wav", TExport_Kind::audio, "WAV audio", true},
        {"/m/piece.flac", TExport_Kind::audio, "FLAC audio", true},
        {"/m/piece.OGG", TExport_Kind::audio, "Ogg Vorbis audio", true},
        {"/m/piece.oga", TExport_Kind::audio, "Ogg Vorbis audio", true},
        // A project is saved, not exported; a folder's extension names nothing.
        {"/m/piece.vlt", TExport_Kind::none, "", false},
        {"/m/piece", TExport_Kind::none, "", false},
        {"/m/out.wav/piece", TExport_Kind::none, "", false},
    };
    for (const auto& c : cases) {
        const TExport_Format format = export_format(c.path);
        EXPECT_EQ(format.kind, c.kind) << c.path;
        EXPECT_EQ(format.caption, c.caption) << c.path;
        EXPECT_EQ(format.audio, c.audio) << c.path;
    }
}

// The filter alternates descriptions and patterns, separated by bars: "A|*.a;*.b" splits into "A"
// and "*.a;*.b". The number of parts must therefore be even, with the patterns at the odd indexes.
TEST(Export_Format, EveryFileTypeOfTheFilterExportsAndEveryKindHasOne) {
    std::set<TExport_Kind> kinds;
    std::set<std::string> captions;
    const std::string filter = export_filter;
    size_t start = 0;
    std::vector<std::string> parts;
    for (size_t bar; (bar = filter.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(filter.substr(start, bar - start));
    // The loop ends at the last bar, so the text after it is added here.
    parts.push_back(filter.substr(start));
    ASSERT_EQ(parts.size() % 2, 0u);
    for (size_t i = 1; i < parts.size(); i += 2) {
        // The added semicolon ends the last pattern like the others, so "*.a;*.b;" yields both
        // patterns without a special case after the loop.
        std::string patterns = parts[i] + ";";
        for (size_t from = 0, semi; (semi = patterns.find(';', from)) != std::string::npos; from = semi + 1) {
            const std::string pattern = patterns.substr(from, semi - from);
            ASSERT_EQ(pattern.rfind("*.", 0), 0u) << pattern;
            // Dropping the star turns a pattern such as "*.mid" into the file name "x.mid".
            const TExport_Format format = export_format("x" + pattern.substr(1));
            EXPECT_NE(format.kind, TExport_Kind::none) << pattern;
            kinds.insert(format.kind);
            captions.insert(format.caption);
        }
    }
    EXPECT_EQ(kinds,
              (std::set<TExport_Kind>{TExport_Kind::midi, TExport_Kind::musicxml, TExport_Kind::audio}));
    // The set merges endings that share a caption, such as .ogg and .oga. Left are MIDI, plain and
    // compressed MusicXML, WAV, FLAC and Ogg Vorbis.
    EXPECT_EQ(captions.size(), 6u) << "one file type per format";
}

TEST(Export_Choice, WhatTheDialogOffersFollowsTheName) {
    TExport_Choice choice("/m/piece.flac");
    EXPECT_TRUE(choice.can_export());
    EXPECT_TRUE(choice.normalize_enabled());
    EXPECT_EQ(choice.format_text(), "FLAC audio");
    choice.set_path("/m/piece.mxl");
    EXPECT_TRUE(choice.can_export());
    EXPECT_FALSE(choice.normalize_enabled());
    choice.set_path("/m/piece.vlt");
    EXPECT_FALSE(choice.can_export());
    EXPECT_FALSE(choice.normalize_enabled());
    EXPECT_NE(choice.format_text().find(".ogg"), std::string::npos) << "says which endings export";
}

// The second argument of set_path says that the name comes from the file dialog. It holds for that
// one name: the next set_path without it makes the question necessary again. A file that does not
// exist is never asked about here.
TEST(Export_Choice, OnlyATypedNameAsksBeforeReplacingAFile) {
    TExport_Choice choice("/m/piece.wav");
    EXPECT_TRUE(choice.must_ask_to_replace(true));
    EXPECT_FALSE(choice.must_ask_to_replace(false));
    // The file dialog has asked already.
    choice.set_path("/m/piece.wav", true);
    EXPECT_FALSE(choice.must_ask_to_replace(true));
    // Typing after the file dialog makes it a name of the user's again.
    choice.set_path("/m/other.wav");
    EXPECT_TRUE(choice.must_ask_to_replace(true));
}

TEST(Export_Choice, TheOfferedFileTakesTheProjectsNameAndTheLastExportsFolderAndFormat) {
    // The name comes from the project, the folder and ending from the last export: "/out/old.FLAC"
    // with "/p/Song.vlt" gives "/out/Song.FLAC", capitals kept. Without a last export the
    // project's folder and .wav are used, and without either the fallback folder and "Untitled".
    struct {
        const char* last;
        const char* project;
        const char* expected;
    } const cases[] = {
        {"", "/p/Song.vlt", "/p/Song.wav"},
        {"", "", "/fallback/Untitled.wav"},
        {"/out/old.FLAC", "/p/Song.vlt", "/out/Song.FLAC"},
        {"/out/old.mxl", "", "/out/Untitled.mxl"},
        // A last name that exported nothing keeps only its folder.
        {"/out/old.txt", "/p/Song.vlt", "/out/Song.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(next_export_path(c.last, c.project, "/fallback"), c.expected) << c.last << " " << c.project;
}

// A job as the workspace prepares it: a few seconds of piano, or as many minutes as asked.
TWorkspace::TAudio_Export piano_job(int notes) {
    TWorkspace::TAudio_Export job;
    job.options.soundfont = find_soundfont();
    TMIDI_Container list;
    list.set_tempo(120);
    list.insert_channel_start(1, 0, "Piano", "Piano");
    for (int i = 0; i < notes; ++i) {
        // Pitches climb from 48 to 71 and then start again.
        const int pitch = 48 + i % 24;
        list.reset_cursor();
        list.insert_after_equals(std::make_unique<TNote_On>(8 * i, 1, pitch, 100));
        list.reset_cursor();
        // A note ends at the time the next one starts. Placing the end before equal times, and the
        // start after them, keeps each end ahead of the following start. At tempo 120 the 8 time
        // units of a note last half a second, so 2000 notes make 1000 seconds.
        list.insert_before_equals(std::make_unique<TNote_Off>(8 * i + 8, 1, pitch));
    }
    // The job carries the finished file as bytes, so the list can go when this function returns.
    job.piece.midi_file = midi_file_bytes(list);
    return job;
}

class Background_Render_Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (find_soundfont().empty()) GTEST_SKIP() << "no SoundFont installed";
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("velutone_export_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string file(const char* name) const { return (folder / name).string(); }
    bool folder_empty() const { return fs::is_empty(folder); }
    fs::path folder;
};

TEST_F(Background_Render_Test, RendersADecodableSoundingFileOnItsThread) {
    // Constructing the object is enough to start the render. The outcome, error and report are
    // read only after wait().
    TBackground_Render render(piano_job(8), file("piece.flac"));
    render.wait();
    ASSERT_EQ(render.outcome(), TRender_Outcome::rendered) << render.error();
    EXPECT_DOUBLE_EQ(render.fraction(), 1.0);
    const TDecoded_Audio decoded = decode_audio(file("piece.flac"));
    // Eight notes of half a second are 4 seconds, or 176400 frames at 44.1 kHz.
    EXPECT_GT(decoded.frames, 4 * 44100) << "eight half-second notes";
    EXPECT_GT(decoded.peak, 0.1f);
    // Normalising must bring the loudness to between -16.5 and -15.5.
    EXPECT_NEAR(render.report().loudness_after, -16.0, 0.5);
}

TEST_F(Background_Render_Test, CancellingOrLeavingARenderLeavesNoFile) {
    {
        // The piece is long so that the render is still busy when cancel() is called; a short one
        // could finish first and be reported as rendered.
        TBackground_Render render(piano_job(2000), file("long.wav"));
        render.cancel();
        render.wait();
        EXPECT_EQ(render.outcome(), TRender_Outcome::cancelled);
    }
    // Checked outside the block, when the render object has been destroyed.
    EXPECT_TRUE(folder_empty());
    {
        // A window closed while it renders: the render goes with it.
        TBackground_Render render(piano_job(2000), file("long.ogg"));
    }
    // Neither wait() nor cancel() was called this time, so the destructor alone has to end the
    // render and leave no file.
    EXPECT_TRUE(folder_empty());
}

TEST_F(Background_Render_Test, AFailureIsReportedAsCannotWriteTheFile) {
    const std::string path = file("missing/piece.wav");
    // Only the outer folder is created in SetUp, so this path has no folder to be written to.
    TBackground_Render render(piano_job(2), path);
    render.wait();
    EXPECT_EQ(render.outcome(), TRender_Outcome::failed);
    EXPECT_EQ(render.error().rfind("Cannot write: " + path, 0), 0u) << render.error();
}

} // namespace
