/*
 * Renders a short piece to audio files and checks them by decoding them again, so that the render
 * report is compared with an independent measurement. The piece is built in memory, handed over as
 * MIDI file bytes with a mask of muted channels, and written to a folder that belongs to one test.
 * Besides level, length and ending, the tests check that a cancelled or failed render leaves no
 * files of its own.
 */
#include "MIDI_Out_File.h"
#include "synth/Synth_Render.h"

#include <ebur128.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

struct TDecoded {
    int sample_rate = 0;
    std::vector<float> samples; // interleaved stereo
};

TDecoded decode(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // EXPECT_NE records the failure but does not stop the function, so a null file has to be
    // turned away here.
    if (!file) return {};
    TDecoded decoded{info.samplerate, std::vector<float>(static_cast<size_t>(info.frames * info.channels))};
    sf_readf_float(file, decoded.samples.data(), info.frames);
    sf_close(file);
    // The level helpers and the length calculation below take the samples as stereo pairs, which
    // holds only for two channels.
    EXPECT_EQ(info.channels, 2);
    return decoded;
}

// The range counts single floats, not frames, and leaves out `to`; an end beyond the buffer is cut
// off.
double peak_db(const std::vector<float>& s, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < to && i < s.size(); ++i)
        peak = std::max(peak, std::fabs(s[i]));
    // The floor keeps the logarithm away from 0, so pure silence gives -180 dB instead of minus
    // infinity.
    return 20 * std::log10(std::max(peak, 1e-9f));
}

double loudness(const TDecoded& d) {
    ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(d.sample_rate), EBUR128_MODE_I);
    // The meter counts frames, so the number of interleaved floats is halved.
    ebur128_add_frames_float(meter, d.samples.data(), d.samples.size() / 2);
    double lufs = 0;
    ebur128_loudness_global(meter, &lufs);
    ebur128_destroy(&meter);
    return lufs;
}

// A bar of quarter notes on a marimba at 120 per minute, with a piano an octave below on channel 2
// (muted where a test asks).
TRender_Piece marimba_bar(std::uint16_t muted = 0) {
    TMIDI_Container list;
    list.set_tempo(120);
    list.insert_channel_start(1, 12, "Marimba", "Marimba");
    list.insert_channel_start(2, 0, "Piano", "Piano");
    for (int i = 0; i < 4; ++i)
        for (int c = 1; c <= 2; ++c) {
            // Each beat is a whole tone higher and channel 2 lies 12 below channel 1: on the last
            // beat, i = 3, channel 1 plays 66 and channel 2 plays 54.
            const int note = 60 + 2 * i - 12 * (c - 1);
            // Events do not arrive in time order: the note-on of channel 2 at time 0 follows the
            // note-off of channel 1 at time 8. So the cursor goes back before each insertion.
            list.reset_cursor();
            list.insert_after_equals(std::make_unique<TNote_On>(8 * i, c, note, 100));
            list.reset_cursor();
            // Note-offs go before events of the same time and note-ons after them, so at time 8
            // the first notes end before the next begin.
            list.insert_before_equals(std::make_unique<TNote_Off>(8 * i + 8, c, note));
        }
    return {midi_file_bytes(list), muted};
}

class Synth_Render_Test : public ::testing::Test {
protected:
    void SetUp() override {
        options.soundfont = find_soundfont();
        if (options.soundfont.empty()) GTEST_SKIP() << "no SoundFont installed";
        // The process number keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("velutone_render_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string file(const char* name) const { return (folder / name).string(); }
    TRender_Options options;
    fs::path folder;
};

TEST_F(Synth_Render_Test, EveryFormatDecodesNormalisedUnclippedAndEndsWhereTheSoundDies) {
    // The upper-case extension is deliberate: the file type must not depend on case.
    for (const char* name : {"bar.wav", "bar.FLAC", "bar.ogg"}) {
        TRender_Report report;
        ASSERT_TRUE(render_audio(marimba_bar(), options, file(name), report)) << name;
        const TDecoded d = decode(file(name));
        ASSERT_GT(d.samples.size(), 0u) << name;
        EXPECT_EQ(d.sample_rate, 44100);
        // Two seconds of notes, then the marimba's release, not seconds of silence.
        const double seconds = d.samples.size() / 2.0 / d.sample_rate;
        EXPECT_GT(seconds, 2.0) << name;
        EXPECT_LT(seconds, 6.0) << name;
        // The decoded file gets a wider tolerance than the report: it is measured by a separate
        // meter after encoding, and Ogg is lossy.
        EXPECT_NEAR(loudness(d), -16.0, 0.5) << name;
        EXPECT_NEAR(report.loudness_after, -16.0, 0.01) << name;
        // -0.5 dB is a peak of about 0.94 of full scale.
        EXPECT_LT(peak_db(d.samples, 0, d.samples.size()), -0.5) << name << ": no sample may clip";
        // At 44100 Hz this steps back 882 floats, which are 441 stereo frames or 10 ms.
        const size_t last_10ms = d.samples.size() - static_cast<size_t>(2 * d.sample_rate / 100);
        EXPECT_LT(peak_db(d.samples, last_10ms, d.samples.size()), -55.0) << name << ": the end is silent";
        const size_t last_200ms = d.samples.size() - static_cast<size_t>(2 * d.sample_rate / 5);
        // Works with the check above: the last 10 ms must be quiet, yet the last 200 ms must still
        // hold some sound, so neither a cut-off tail nor long padding passes.
        EXPECT_GT(peak_db(d.samples, last_200ms, d.samples.size()), -66.0)
            << name << ": and follows the sound closely";
    }
}

TEST_F(Synth_Render_Test, WithoutNormalisingTheSynthesizersLevelStays) {
    TRender_Report raw, normalised;
    options.normalize = false;
    ASSERT_TRUE(render_audio(marimba_bar(), options, file("raw.wav"), raw));
    options.normalize = true;
    ASSERT_TRUE(render_audio(marimba_bar(), options, file("loud.wav"), normalised));
    // Exactly 0 and not merely near it: without normalising no gain may be applied at all.
    EXPECT_EQ(raw.gain_db, 0.0);
    EXPECT_NEAR(loudness(decode(file("raw.wav"))), raw.loudness_before, 0.5);
    // This loudness is measured ahead of any gain, so both renders must agree on it although only
    // one was normalised.
    EXPECT_NEAR(normalised.loudness_before, raw.loudness_before, 0.01);
    EXPECT_GT(normalised.gain_db, 3.0) << "the synthesizer's default level is far below -16 LUFS";
}

TEST_F(Synth_Render_Test, AMutedChannelIsLeftOut) {
    options.normalize = false;
    TRender_Report both, marimba_only;
    ASSERT_TRUE(render_audio(marimba_bar(), options, file("both.wav"), both));
    // The lowest bit stands for channel 1, so 0b10 mutes channel 2, the piano.
    ASSERT_TRUE(render_audio(marimba_bar(0b10), options, file("marimba.wav"), marimba_only));
    EXPECT_LT(marimba_only.loudness_before, both.loudness_before - 1.0);
    EXPECT_NEAR(loudness(decode(file("marimba.wav"))), marimba_only.loudness_before, 0.5);
}

TEST_F(Synth_Render_Test, ACancelledRenderLeavesNothingBehind) {
    // The callback's false return asks for the stop; the two fractions cancel once early and once
    // late in the work.
    for (double cancel_at : {0.1, 0.8}) {
        TRender_Report report;
        const bool done = render_audio(marimba_bar(), options, file("cancelled.flac"), report,
                                       [cancel_at](double fraction) { return fraction < cancel_at; });
        EXPECT_FALSE(done) << cancel_at;
        // The whole folder is looked at, not just the target name, so a leftover temporary file
        // would fail the test too.
        EXPECT_TRUE(fs::is_empty(folder)) << "cancelled at " << cancel_at;
    }
}

TEST_F(Synth_Render_Test, ErrorsLeaveNothingBehindAndTheOldFileStays) {
    TRender_Report report;
    // The temporary stream closes at the end of the statement, so the three bytes are on disk
    // before the render starts.
    std::ofstream(file("kept.wav")) << "old";
    options.soundfont = "/nonexistent.sf2";
    EXPECT_THROW(render_audio(marimba_bar(), options, file("kept.wav"), report), EMIDI_Port_Error);
    EXPECT_EQ(fs::file_size(file("kept.wav")), 3u);
    // One entry means that only the old file is there, with no partial output beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_THROW(render_audio(marimba_bar(), options, file("piece.mp3"), report), EInOutError);
}

TEST(Synth_Render, AudioFileTypesByExtension) {
    EXPECT_EQ(audio_file_type("a.wav"), "wav");
    EXPECT_EQ(audio_file_type("a.WAV"), "wav");
    EXPECT_EQ(audio_file_type("a.Flac"), "flac");
    // Both Ogg extensions lead to the one type name "oga".
    EXPECT_EQ(audio_file_type("a.ogg"), "oga");
    EXPECT_EQ(audio_file_type("a.oga"), "oga");
    EXPECT_EQ(audio_file_type("a.mp3"), "");
    // A name without a dot has no extension, even when the name itself is a known type.
    EXPECT_EQ(audio_file_type("wav"), "");
}
} // namespace
