/*
 * Checks that a file player reports its end in bad cases and does not hold up its owner in good
 * ones. The player starts from its constructor and is then only watched through finished() and
 * failed(), so the tests poll it against a time limit.
 */
#include "synth/Synth_File_Player.h"
#include "synth/Synth_Port.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

bool finishes_within(const TSynth_File_Player& player, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!player.finished() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asks once more after the loop, so an end reached during the last sleep still counts.
    return player.finished();
}

} // namespace

TEST(SynthFilePlayer, WhatCannotPlayFailsInsteadOfWaiting) {
    const std::string not_midi = testing::TempDir() + "not_midi.mid";
    // The stream is a temporary, so the text is written and closed before a player opens the file.
    std::ofstream(not_midi) << "Extended = On\r\n";
    const std::string soundfont = find_soundfont();
    struct Case {
        std::string file, soundfont;
    } cases[] = {{"/nonexistent/Splash.mid", soundfont},
                 {not_midi, soundfont},
                 {VELUTONE_DATA_DIR "/Splash.mid", ""},
                 {VELUTONE_DATA_DIR "/Splash.mid", "/nonexistent/none.sf2"}};
    for (const Case& c : cases) {
        TSynth_File_Player player(c.file, c.soundfont);
        // failed() is asked only after the player has finished; a player still waiting ends the
        // test here.
        ASSERT_TRUE(finishes_within(player, std::chrono::seconds(20))) << c.file << " " << c.soundfont;
        EXPECT_TRUE(player.failed()) << c.file << " " << c.soundfont;
    }
}

TEST(SynthFilePlayer, StopsWhenDestroyedWhilePlaying) {
    // Whether or not this machine has an audio output, destroying the player ends it at once.
    const auto start = std::chrono::steady_clock::now();
    { TSynth_File_Player player(VELUTONE_DATA_DIR "/Splash.mid", find_soundfont()); }
    // The inner scope has closed by now, so the measured time covers both construction and
    // destruction.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}
