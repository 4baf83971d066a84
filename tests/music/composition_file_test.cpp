/*
 * Checks that MIDI channels manage their settings and vector bindings, and that a composition
 * survives being written to text and read back. A bound vector counts its users, so the tests
 * watch get_use_count to see bindings taken and dropped as aspects are replaced, cloned and reset.
 * The file tests send a composition through write_composition into a TText_Writer, and feed text
 * through a TText_Reader to read_composition, which looks vectors up by name in a
 * TVector_Container. Vectors are declared ahead of the channels and compositions that point at
 * them, so they outlive them.
 */
#include "MIDI_Composition.h"

#include "Literal_Vector.h"
#include "Musical_Scale.h"
#include "Scale_Container.h"
#include "Vector_Container.h"

#include <gtest/gtest.h>

namespace {

// Every aspect is first given values that differ from its defaults (3, 4, 5, no rescale, dimension
// 0), so a field that reset_channel leaves alone shows up as a failure instead of passing by luck.
TEST(MIDI_Channel, ResetGivesTheFourDefaultAspects) {
    struct TCase {
        int kind, minimum, maximum, default_value, allowed_high;
    };
    // The time row has -1 for both bounds, below the allowed low of 0. The pair stands for an
    // unset window, which generation takes as the whole piece, so it must not be turned into 0.
    const TCase cases[] = {{aspect_notes, 36, 96, 64, 127},
                           {aspect_duration, 1, 32, 4, 127},
                           {aspect_speed, 0, 127, 96, 127},
                           {aspect_time, -1, -1, 1, 3200}};
    TLiteral_Vector v("v", {1, 2});
    TMIDI_Channel channel(7, "ignored");
    for (const auto& c : cases) {
        channel.set_vector(c.kind, &v);
        channel.aspect(c.kind).configure(c.kind, 3, 4, 5, false, 0);
    }
    channel.set_patch(99);
    channel.set_channel_name("Lead");
    channel.reset_channel();

    // The name comes back as the channel's number, not as the "ignored" text given to the
    // constructor.
    EXPECT_EQ(channel.channel_name(), "7");
    EXPECT_EQ(channel.patch(), 0);
    // One vector was bound to four aspects, so the count reaches 0 only if reset releases all four
    // bindings.
    EXPECT_EQ(v.get_use_count(), 0);
    for (const auto& c : cases) {
        TAspect_Settings s = channel.aspect(c.kind).settings();
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.minimum, c.minimum) << c.kind;
        EXPECT_EQ(s.maximum, c.maximum) << c.kind;
        EXPECT_EQ(s.default_value, c.default_value) << c.kind;
        EXPECT_TRUE(s.rescale);
        EXPECT_EQ(s.dimension, dimension_y);
        EXPECT_EQ(channel.aspect(c.kind).allowed_low(), 0);
        EXPECT_EQ(channel.aspect(c.kind).allowed_high(), c.allowed_high);
        EXPECT_EQ(channel.vector(c.kind), nullptr);
    }
}

TEST(MIDI_Channel, ASwappedInAspectReleasesTheOldBinding) {
    TLiteral_Vector old_vector("old", {1}), new_vector("new", {2});
    TMIDI_Channel channel(1, "1");
    channel.set_vector(aspect_speed, &old_vector);
    auto edited = std::make_unique<TMIDI_Aspect>();
    // set_aspect gets no slot argument: the kind configured here decides which of the channel's
    // aspects is replaced.
    edited->configure(aspect_speed, 10, 20, 15, false, 1);
    edited->set_vector(&new_vector);
    // The raw pointer is taken before the move empties the unique_ptr. Comparing it afterwards
    // shows that the channel keeps this very object and not a copy of it.
    TMIDI_Aspect* placed = edited.get();
    channel.set_aspect(std::move(edited));
    EXPECT_EQ(&channel.aspect(aspect_speed), placed);
    // Replacing the aspect destroys the one that held old_vector, which drops its count to 0. The
    // new binding travels inside the moved object, so new_vector stays at 1 and isn't counted
    // again.
    EXPECT_EQ(old_vector.get_use_count(), 0);
    EXPECT_EQ(new_vector.get_use_count(), 1);
    EXPECT_EQ(channel.vector(aspect_speed), &new_vector);
    channel.reset_channel();
}

TEST(MIDI_Channel, AnEditedCopyTakesOverTheBindingOnce) {
    TLiteral_Vector v("v", {1, 2});
    TMIDI_Channel channel(1, "1");
    channel.set_vector(aspect_duration, &v);
    channel.aspect(aspect_duration).set_limits({2, 4});
    channel.aspect(aspect_duration).set_allowed(1, 64);
    // A clone is a binding of its own, so the count goes from 1 to 2. It can be edited without
    // touching the channel: its maximum becomes 48 while the channel's aspect still says 32. Once
    // the clone is placed, the replaced aspect lets go and the count returns to 1.
    auto edited = channel.aspect(aspect_duration).clone();
    EXPECT_EQ(v.get_use_count(), 2);
    edited->set_maximum(48);
    EXPECT_EQ(channel.aspect(aspect_duration).maximum(), 32);
    channel.set_aspect(std::move(edited));
    EXPECT_EQ(v.get_use_count(), 1);
    const TMIDI_Aspect& placed = channel.aspect(aspect_duration);
    EXPECT_EQ(placed.aspect_kind(), aspect_duration);
    EXPECT_EQ(placed.maximum(), 48);
    EXPECT_EQ(placed.minimum(), 1);
    EXPECT_EQ(placed.allowed_high(), 64);
    EXPECT_EQ(placed.limits(), (std::vector<std::uint8_t>{2, 4}));
    EXPECT_EQ(placed.vector(), &v);
    channel.reset_channel();
    EXPECT_EQ(v.get_use_count(), 0);
}

// Two channels may share a name, and the higher number wins: 9 is found before 2. The match is
// case-sensitive, and default names count too, so "16" finds channel 16, while "2" finds nothing
// because channel 2 has been renamed.
TEST(MIDI_Composition, FindsChannelsByExactNameHighestFirst) {
    TMIDI_Composition piece;
    piece.channel(2).set_channel_name("Drums");
    piece.channel(9).set_channel_name("Drums");
    EXPECT_EQ(piece.find_channel_by_name("Drums"), &piece.channel(9));
    EXPECT_EQ(piece.find_channel_by_name("drums"), nullptr);
    EXPECT_EQ(piece.find_channel_by_name("16"), &piece.channel(16));
    EXPECT_EQ(piece.find_channel_by_name("2"), nullptr);
    // Channel numbers run from 1 to 16, so 0 and 17 are the nearest values outside on either side.
    EXPECT_THROW(piece.channel(0), ERangeError);
    EXPECT_THROW(piece.channel(17), ERangeError);
}

TEST(MIDI_Composition, SharesOneScaleAndCountsMusicChannels) {
    TMusical_Scale major("Major", major_scale_definition);
    TLiteral_Vector v("v", {1});
    TMIDI_Composition piece;
    piece.set_scale(&major);
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(piece.channel(n).scale(), &major);
    EXPECT_EQ(piece.scale(), &major);
    EXPECT_FALSE(piece.has_music());
    piece.set_current_channel(5);
    // The composition's own set_vector and vector act on the current channel, here 5.
    piece.set_vector(aspect_notes, &v);
    piece.channel(6).set_vector(aspect_time, &v);
    EXPECT_EQ(piece.channel(5).vector(aspect_notes), &v);
    EXPECT_EQ(piece.vector(aspect_notes), &v);
    // A channel counts as music when its notes aspect has a vector. Channel 6 has only a time
    // vector, so the count is 1 and not 2.
    EXPECT_EQ(piece.music_channel_count(), 1);
    EXPECT_TRUE(piece.has_music());
    piece.reset_channels();
    EXPECT_EQ(v.get_use_count(), 0);
    EXPECT_EQ(piece.current_channel(), 1);
}

// Compares the head and the tail of the text. Aspect blocks carry no label, so their order (notes,
// duration, speed, time) is part of the format. An aspect without a vector or limits writes no
// line for either.
TEST(MIDI_Composition, WritesTheResetPieceBlockByBlock) {
    TMIDI_Composition piece;
    TText_Writer file;
    piece.write_composition(file);
    std::string text = file.text();
    const std::string first_channel = "[End of Global]\r\n"
                                      "\r\n"
                                      "Channel = 1\r\n"
                                      "Minimum      = 36\r\n"
                                      "Maximum      = 96\r\n"
                                      "Default      = 64\r\n"
                                      "Dimension    = 1\r\n"
                                      "Rescale      = On\r\n"
                                      "[End Aspect]\r\n"
                                      "Minimum      = 1\r\n"
                                      "Maximum      = 32\r\n"
                                      "Default      = 4\r\n"
                                      "Dimension    = 1\r\n"
                                      "Rescale      = On\r\n"
                                      "[End Aspect]\r\n"
                                      "Minimum      = 0\r\n"
                                      "Maximum      = 127\r\n"
                                      "Default      = 96\r\n"
                                      "Dimension    = 1\r\n"
                                      "Rescale      = On\r\n"
                                      "[End Aspect]\r\n"
                                      "Minimum      = -1\r\n"
                                      "Maximum      = -1\r\n"
                                      "Default      = 1\r\n"
                                      "Dimension    = 1\r\n"
                                      "Rescale      = On\r\n"
                                      "[End Aspect]\r\n"
                                      "Patch = 0\r\n"
                                      "Name = 1\r\n"
                                      "[End Channel]\r\n"
                                      "\r\n"
                                      "Channel = 2\r\n";
    EXPECT_EQ(text.substr(0, first_channel.size()), first_channel);
    // The last channel is followed by a blank line and then by the end mark, at which reading
    // stops.
    const std::string tail = "Name = 16\r\n[End Channel]\r\n\r\n[End of MIDI]\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

class Composition_File_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The container owns the vectors; melody and rhythm are plain pointers into it, valid as
        // long as the fixture lives.
        melody = vectors.add_vector(std::make_unique<TLiteral_Vector>("Melody", series(8)));
        rhythm =
            vectors.add_vector(std::make_unique<TLiteral_Vector>("Rhythm", std::vector<long double>{0, 1}));
    }

    std::string written(const TMIDI_Composition& piece) const {
        TText_Writer file;
        piece.write_composition(file);
        return file.text();
    }

    TVector_Container vectors;
    TVector* melody = nullptr;
    TVector* rhythm = nullptr;
};

// Sets values at the edges of the format: the highest patch, an empty name, a limits list, and
// dimensions 0 and 2 beside the default 1.
TEST_F(Composition_File_Test, WrittenPieceReadsBackTheSame) {
    TMIDI_Composition piece;
    piece.channel(1).set_vector(aspect_notes, melody);
    piece.channel(1).set_vector(aspect_duration, rhythm);
    piece.channel(1).aspect(aspect_duration).set_limits({2, 4, 8});
    // 255 is the highest patch the reader accepts; 256 raises ERangeError.
    piece.channel(1).set_patch(255);
    piece.channel(1).set_channel_name("Lead voice");
    piece.channel(10).set_vector(aspect_time, rhythm);
    piece.channel(10).aspect(aspect_time).configure(aspect_time, 16, 64, 1, false, 0);
    piece.channel(10).set_channel_name("");
    piece.channel(16).aspect(aspect_speed).configure(aspect_speed, 40, 100, 70, false, 2);
    piece.set_current_channel(10);
    const std::string text = written(piece);
    EXPECT_NE(text.find("Name = \r\n"), std::string::npos);

    TMIDI_Composition copy;
    // The current channel isn't stored in the file. Starting the copy at 4, with the piece at 10,
    // shows that reading puts it at 1.
    copy.set_current_channel(4);
    // The composition blocks follow the global section of the project file, which reading skips.
    TText_Reader file = TText_Reader::from_text("Tempo = 256\r\nGlobal = Off\r\n" + text);
    copy.read_composition(file, vectors);
    // Writing the copy again and comparing the texts covers every written field at once; the
    // checks below name some of them.
    EXPECT_EQ(written(copy), text);
    EXPECT_EQ(copy.current_channel(), 1);
    EXPECT_EQ(copy.channel(1).vector(aspect_notes), melody);
    EXPECT_EQ(copy.channel(1).patch(), 255);
    EXPECT_EQ(copy.channel(1).channel_name(), "Lead voice");
    EXPECT_EQ(copy.channel(10).channel_name(), "");
    EXPECT_EQ(copy.channel(10).aspect(aspect_time).minimum(), 16);
    EXPECT_EQ(copy.channel(1).aspect(aspect_duration).limits(), (std::vector<std::uint8_t>{2, 4, 8}));
    // Both compositions hold bindings at this point: melody once in each gives 2, rhythm twice in
    // each gives 4.
    EXPECT_EQ(melody->get_use_count(), 2);
    EXPECT_EQ(rhythm->get_use_count(), 4);
    EXPECT_TRUE(file.eof());
    piece.reset_channels();
    copy.reset_channels();
    EXPECT_EQ(rhythm->get_use_count(), 0);
}

TEST_F(Composition_File_Test, ReadsChannelsInAnyOrderAndIgnoresUnknownKeys) {
    TMIDI_Composition piece;
    // The four aspect blocks go by position, so the first one belongs to notes. "melody" finds the
    // vector named "Melody", so the lookup ignores case. Keys left out keep their defaults:
    // minimum becomes 40 while maximum stays 96. Blanks around the name are trimmed, and plain \n
    // line ends work as well as \r\n.
    TText_Reader file = TText_Reader::from_text("[End of Global]\n"
                                                "Channel = 12\n"
                                                "Vector = melody\nMinimum = 40\n[End Aspect]\n"
                                                "[End Aspect]\n[End Aspect]\n[End Aspect]\n"
                                                "  Colour = 7\n"
                                                "Patch = 33\n"
                                                "Name =   Strings  \n"
                                                "[End Channel]\n"
                                                "Channel = 3\n"
                                                "[End Aspect]\n[End Aspect]\n[End Aspect]\n[End Aspect]\n"
                                                "Name = Three\n"
                                                "[End Channel]\n"
                                                "[End of MIDI]\n"
                                                "Channel = 4\n");
    piece.read_composition(file, vectors);
    EXPECT_EQ(piece.channel(12).vector(aspect_notes), melody);
    EXPECT_EQ(piece.channel(12).aspect(aspect_notes).minimum(), 40);
    EXPECT_EQ(piece.channel(12).aspect(aspect_notes).maximum(), 96);
    EXPECT_EQ(piece.channel(12).patch(), 33);
    EXPECT_EQ(piece.channel(12).channel_name(), "Strings");
    EXPECT_EQ(piece.channel(3).channel_name(), "Three");
    EXPECT_EQ(piece.channel(4).channel_name(), "4");
    // Reading stops right after [End of MIDI], so the next line is still there for the caller and
    // channel 4 keeps its default name.
    EXPECT_EQ(file.read_line(), "Channel = 4");
    piece.reset_channels();
}

TEST_F(Composition_File_Test, BadChannelNumbersAndPatchesEndTheReading) {
    // The flag tells the two errors apart: a number outside its range gives ERangeError, and text
    // that isn't a number gives EConvertError. The patch cases need four [End Aspect] lines, since
    // the patch is read after the four aspect blocks.
    const std::pair<const char*, bool> cases[] = {
        {"Channel = 17\n", true},
        {"Channel = 0\n", true},
        {"Channel = two\n", false},
        {"Channel = 2\n[End Aspect]\n[End Aspect]\n[End Aspect]\n[End Aspect]\nPatch = 256\n", true},
        {"Channel = 2\n[End Aspect]\n[End Aspect]\n[End Aspect]\n[End Aspect]\nPatch = -1\n", true},
        {"Channel = 2\n[End Aspect]\n[End Aspect]\n[End Aspect]\n[End Aspect]\nPatch = x\n", false},
    };
    for (const auto& [text, range_error] : cases) {
        TMIDI_Composition piece;
        TText_Reader file = TText_Reader::from_text(std::string("[End of Global]\n") + text);
        if (range_error)
            EXPECT_THROW(piece.read_composition(file, vectors), ERangeError) << text;
        else
            EXPECT_THROW(piece.read_composition(file, vectors), EConvertError) << text;
    }
}

} // namespace
