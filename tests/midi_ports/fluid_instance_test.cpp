/*
 * Checks which instrument a channel of a synthesizer instance holds, and how it sounds, under the
 * different ways of loading samples. The helpers go straight to FluidSynth: one reads a channel's
 * bank and program, the other renders a note into a buffer, so two instances can be compared by
 * state and by sound. Tests that need a SoundFont share a fixture that skips them where none is
 * installed; the test for a missing SoundFont runs everywhere.
 */
#include "MIDI_Port.h"
#include "synth/Fluid_Instance.h"
#include "synth/Synth_Port.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bank and program numbers start at 0, so the -1 defaults mark a channel that has no instrument
// yet.
struct TProgram {
    int bank = -1, program = -1;
    bool operator==(const TProgram&) const = default;
};

TProgram program_of(const TFluid_Instance& fluid, int channel) {
    // Without a preset the function returns here, so the caller sees {-1, -1} and not numbers read
    // for an instrument that is not there.
    if (!fluid_synth_get_channel_preset(fluid.synth(), channel)) return {};
    int soundfont = 0;
    TProgram p;
    fluid_synth_get_program(fluid.synth(), channel, &soundfont, &p.bank, &p.program);
    return p;
}

// A quarter of a second of one note, from its start.
std::vector<float> note_sound(TFluid_Instance& fluid, int channel, int key) {
    fluid_synth_noteon(fluid.synth(), channel, key, 100);
    std::vector<float> sound(2 * 11025);
    // Left and right share one buffer, with offsets 0 and 1 and a step of 2: 11025 frames become
    // 22050 interleaved floats.
    fluid_synth_write_float(fluid.synth(), 11025, sound.data(), 0, 2, sound.data(), 1, 2);
    return sound;
}

class Fluid_Instance_Test : public ::testing::Test {
protected:
    void SetUp() override {
        soundfont = find_soundfont();
        if (soundfont.empty()) GTEST_SKIP() << "no SoundFont installed";
    }
    std::string soundfont;
};

} // namespace

// A live synthesizer gives a channel its instrument only when the channel plays: the channel must
// then sound exactly as one that had the instrument from the start, the drum channel with drums.
TEST_F(Fluid_Instance_Test, AChannelThatPlaysWithoutChoosingSoundsAsWithItsDefaultInstrument) {
    struct Case {
        // Channels count from 0, so 9 is the drum channel, and its drums are expected in bank 128.
        int channel, key;
        TProgram expected;
    } cases[] = {{0, 60, {0, 0}}, {3, 72, {0, 0}}, {9, 38, {128, 0}}};
    for (const Case& c : cases) {
        TFluid_Instance from_start(soundfont, TSample_Loading::when_selected, {});
        TFluid_Instance when_played(soundfont, TSample_Loading::when_played, {});
        // Has to be checked before the default is given: it shows that loading alone left the
        // channel empty.
        EXPECT_EQ(program_of(when_played, c.channel), TProgram{}) << c.channel;
        when_played.give_default_instrument(c.channel);
        EXPECT_EQ(program_of(when_played, c.channel), c.expected) << c.channel;
        EXPECT_EQ(program_of(from_start, c.channel), c.expected) << c.channel;
        const std::vector<float> heard = note_sound(when_played, c.channel, c.key);
        EXPECT_EQ(heard, note_sound(from_start, c.channel, c.key)) << c.channel;
        // Two silent buffers would also compare equal, so the sound must differ from zeros of the
        // same length.
        EXPECT_NE(heard, std::vector<float>(heard.size())) << "silent channel " << c.channel;
    }
}

TEST_F(Fluid_Instance_Test, AChosenInstrumentIsKeptWhenTheChannelPlays) {
    TFluid_Instance fluid(soundfont, TSample_Loading::when_played, {});
    // Only the program is chosen, so bank 0 is expected to go with it below.
    fluid_synth_program_change(fluid.synth(), 2, 12);
    fluid.give_default_instrument(2);
    EXPECT_EQ(program_of(fluid, 2), (TProgram{0, 12}));
}

TEST(Fluid_Instance, ASoundFontThatCannotBeLoadedIsAnError) {
    for (TSample_Loading loading :
         {TSample_Loading::all_at_once, TSample_Loading::when_selected, TSample_Loading::when_played}) {
        try {
            TFluid_Instance fluid("/nonexistent/none.sf2", loading, {});
            ADD_FAILURE() << "loaded a SoundFont that does not exist";
        } catch (const EMIDI_Port_Error& error) {
            EXPECT_STREQ(error.what(), "The SoundFont /nonexistent/none.sf2 could not be loaded");
        }
    }
}
