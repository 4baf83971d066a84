/*
 * Checks the events that generate_music makes from a composition: their order, onsets, durations,
 * pitches, velocities, progress messages and errors. The fixture binds vectors to aspects of a
 * channel, runs generate into one shared event container, and reads the result back through
 * helpers such as note_ons, spans and durations. A test that generates again clears the container
 * first, so its checks see one run. Texts shown and messages posted during generation are caught
 * by a recording user interface.
 */
#include "MIDI_Composition.h"

#include "Literal_Vector.h"
#include "MIDI_Container.h"
#include "Musical_Scale.h"
#include "Patch_Names.h"
#include "Scale_Container.h"
#include "User_Interface.h"
#include "Window_Messages.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>

namespace {

struct TNote {
    std::int32_t time;
    int note;
    int velocity;
};

class Generation_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        piece.set_scale(&major);
        // patch_names() is a table shared beyond this fixture, so TearDown has to restore it or
        // these names would leak into other tests.
        patch_names()[0] = "Acoustic Grand Piano";
        patch_names()[5] = "Electric Piano 2";
    }
    void TearDown() override { reset_patch_names(); }

    TMIDI_Channel& channel(int n = 1) { return piece.channel(n); }

    bool generate(std::int32_t end_time = 320) {
        return piece.generate_music(end_time, events, "Ann", "Acme");
    }

    std::vector<TNote> notes_of(int kind, int c = 1) const {
        std::vector<TNote> result;
        for (int i = 0; i < events.count(); ++i) {
            const TMIDI_Event* e = events.event_at(i);
            // Track and instrument names also carry a channel number, so events with status 0xFF
            // are left out explicitly and not by channel alone.
            if (e->channel() == c && e->kind() == kind && e->status_byte() != 0xFF)
                result.push_back({e->time(), e->data1(), e->data2()});
        }
        return result;
    }
    std::vector<TNote> note_ons(int c = 1) const { return notes_of(midi_note_on, c); }
    std::vector<TNote> note_offs(int c = 1) const { return notes_of(midi_note_off, c); }

    static std::vector<std::int32_t> times(const std::vector<TNote>& notes) {
        std::vector<std::int32_t> result;
        for (const auto& n : notes)
            result.push_back(n.time);
        return result;
    }

    // Onset and end of every note in the order the notes were made: each note-off pairs with the
    // oldest sounding note-on of its pitch.
    std::vector<std::pair<std::int32_t, std::int32_t>> spans(int c = 1) const {
        // Maps a pitch to the indexes in result of its notes that are still sounding, oldest
        // first.
        std::map<int, std::vector<size_t>> sounding;
        std::vector<std::pair<std::int32_t, std::int32_t>> result;
        for (int i = 0; i < events.count(); ++i) {
            const TMIDI_Event* e = events.event_at(i);
            if (e->channel() != c || e->status_byte() == 0xFF) continue;
            if (e->kind() == midi_note_on) {
                sounding[e->data1()].push_back(result.size());
                // The end stays -1 until a note-off fills it in, so a note that is never ended
                // gives an end before its onset and a negative duration. For example, an on at 0
                // stores {0, -1}, and the off at 4 turns it into {0, 4}.
                result.push_back({e->time(), -1});
            } else if (e->kind() == midi_note_off) {
                auto& open = sounding[e->data1()];
                EXPECT_FALSE(open.empty()) << "note-off without note-on at " << e->time();
                // EXPECT_FALSE reports the stray note-off but doesn't stop the function, so this
                // skip keeps front() from being called on an empty list.
                if (open.empty()) continue;
                result[open.front()].second = e->time();
                open.erase(open.begin());
            }
        }
        return result;
    }

    std::vector<std::int32_t> durations(int c = 1) const {
        std::vector<std::int32_t> result;
        for (auto [on, off] : spans(c))
            result.push_back(off - on);
        return result;
    }

    // The last value is included when the steps hit it: steps(0, 4, 320) holds 81 values, not 80.
    static std::vector<std::int32_t> steps(std::int32_t first, std::int32_t step, std::int32_t last) {
        std::vector<std::int32_t> result;
        for (std::int32_t t = first; t <= last; t += step)
            result.push_back(t);
        return result;
    }

    // Members are built in this order, so ui has to stand before scope, which takes a reference to
    // it, and is destroyed after it.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TMusical_Scale major{"Major", major_scale_definition};
    TMIDI_Composition piece;
    TMIDI_Container events;
    TLiteral_Vector digits{"digits", series(10)};
};

// The C major notes for the values 0..9 stretched over 36 scale notes from c3: positions 0, 4, 8, 12,
// 16, 19, 23, 27, 31 and 35 above c3.
const int digit_notes[] = {36, 43, 50, 57, 64, 69, 76, 83, 89, 96};

TEST_F(Generation_Test, TheDefaultPiecePlaysEighthNotesToTheEnd) {
    channel().set_vector(aspect_notes, &digits);
    EXPECT_TRUE(generate());

    auto ons = note_ons();
    ASSERT_EQ(ons.size(), 81u);
    EXPECT_EQ(times(ons), steps(0, 4, 320));
    // A new note starts every 4 units. The one at 320 starts exactly at the end of the piece, so
    // it is still made but is cut to duration 0.
    std::vector<std::int32_t> expected_durations(80, 4);
    expected_durations.push_back(0);
    EXPECT_EQ(durations(), expected_durations);
    for (size_t k = 0; k < ons.size(); ++k) {
        EXPECT_EQ(ons[k].note, digit_notes[k % 10]) << k;
        EXPECT_TRUE(major.is_member(ons[k].note));
        EXPECT_EQ(ons[k].velocity, 96);
    }
    // Generation sets the note range on the shared scale object itself. From 36 to 96 there are 36
    // C major notes, so the top index is 35.
    EXPECT_EQ(major.scale_top(), 35);
}

TEST_F(Generation_Test, EachChannelOpensWithNameInstrumentAndProgramBeforeItsNotes) {
    channel().set_vector(aspect_notes, &digits);
    EXPECT_TRUE(generate());

    ASSERT_EQ(events.count(), 4 + 2 * 81);
    const TMIDI_Event* e = events.event_at(0);
    EXPECT_EQ(e->status_byte(), 0xFF);
    EXPECT_EQ(e->byte1(), meta_copyright);
    e = events.event_at(1);
    EXPECT_EQ(e->byte1(), meta_track_name);
    EXPECT_EQ(e->event_text(), "1");
    e = events.event_at(2);
    EXPECT_EQ(e->byte1(), meta_instrument_name);
    EXPECT_EQ(e->event_text(), "Acoustic Grand Piano");
    e = events.event_at(3);
    EXPECT_EQ(e->status_byte(), 0xC0);
    EXPECT_EQ(e->byte1(), 0);
    // Then every note-off at t comes before the note-on at t.
    for (int k = 0; k < 81; ++k) {
        // Note k has its on at index 4 + 2k and its off right after. The off of note 0 at time 4
        // is event 5 and the on of note 1 at time 4 is event 6, so a pitch is released before it
        // can be struck again.
        const TMIDI_Event* on = events.event_at(4 + 2 * k);
        const TMIDI_Event* off = events.event_at(5 + 2 * k);
        EXPECT_EQ(on->kind(), midi_note_on) << k;
        EXPECT_EQ(on->time(), 4 * k);
        EXPECT_EQ(off->kind(), midi_note_off) << k;
        // The last note would end at 324 and is cut to 320. Its on and off then share a time, and
        // the on must still come first.
        EXPECT_EQ(off->time(), std::min(4 * k + 4, 320));
    }
}

TEST_F(Generation_Test, SeveralChannelsEachStartWithTheirOwnInstrument) {
    TLiteral_Vector flat("flat", {0, 0, 0});
    channel(1).set_vector(aspect_notes, &digits);
    channel(3).set_vector(aspect_notes, &flat);
    channel(3).set_patch(5);
    channel(3).set_channel_name("Bass");
    channel(3).aspect(aspect_notes).set_rescale(false);
    EXPECT_TRUE(generate(64));

    std::int32_t previous = 0;
    for (int i = 0; i < events.count(); ++i) {
        EXPECT_GE(events.event_at(i)->time(), previous) << i;
        previous = events.event_at(i)->time();
    }
    for (int c : {1, 3}) {
        std::vector<const TMIDI_Event*> own;
        for (int i = 1; i < events.count(); ++i)
            if (events.event_at(i)->channel() == c) own.push_back(events.event_at(i));
        ASSERT_GE(own.size(), 4u);
        EXPECT_EQ(own[0]->byte1(), meta_track_name) << c;
        EXPECT_EQ(own[1]->byte1(), meta_instrument_name) << c;
        // The low four bits of a MIDI status byte hold the channel counted from 0, so channel 3
        // gives 0xC2.
        EXPECT_EQ(own[2]->status_byte(), 0xC0 + c - 1) << c;
        for (size_t k = 3; k < own.size(); ++k)
            EXPECT_NE(own[k]->status_byte(), 0xFF) << c;
    }
    EXPECT_EQ(events.event_at(0)->byte1(), meta_copyright);
    // All opening events are at time 0. Those of channel 3 stand ahead of those of channel 1,
    // although both channels keep their own events in the order name, instrument, program.
    EXPECT_EQ(events.event_at(1)->event_text(), "Bass");
    EXPECT_EQ(events.event_at(2)->event_text(), "Electric Piano 2");
    EXPECT_EQ(events.event_at(3)->byte1(), 5);
    EXPECT_EQ(events.track_count(), 2);
}

TEST_F(Generation_Test, RepeatedPitchesNeverOverlap) {
    TLiteral_Vector flat("flat", {3});
    channel().set_vector(aspect_notes, &flat);
    generate();
    int sounding = 0;
    for (int i = 0; i < events.count(); ++i) {
        const TMIDI_Event* e = events.event_at(i);
        if (e->status_byte() == 0xFF || e->kind() == midi_program_change) continue;
        // One constant pitch, so a running count is enough. It reaches 2 if a note-on is placed
        // before the note-off of the same time, and falls below 0 if a note-off comes without its
        // note-on.
        sounding += e->kind() == midi_note_on ? 1 : -1;
        ASSERT_GE(sounding, 0) << i;
        ASSERT_LE(sounding, 1) << "stuck note at " << e->time();
    }
    EXPECT_EQ(sounding, 0);
}

TEST_F(Generation_Test, WithoutRescaleTheValuesAreClampedPositions) {
    channel().set_vector(aspect_notes, &digits);
    channel().aspect(aspect_notes).set_rescale(false);
    generate();
    auto ons = note_ons();
    ASSERT_EQ(ons.size(), 81u);
    // The values 0 to 9 all lie below the minimum of 36, so they are clamped to it and sound the
    // same pitch.
    for (const auto& n : ons)
        EXPECT_EQ(n.note, 36);

    // Positions above the minimum count scale notes: from c4, position 50 is e4; 200 is past the top.
    TLiteral_Vector positions("positions", {48, 50, 49, 50.5L, 200});
    channel().set_vector(aspect_notes, &positions);
    channel().aspect(aspect_notes).set_minimum(48);
    channel().aspect(aspect_notes).set_maximum(60);
    events.clear_events();
    generate(16);
    std::vector<int> pitches;
    for (const auto& n : note_ons())
        pitches.push_back(n.note);
    // From 48, position 49 is one scale note up (50) and position 50 two (52). 50.5 gives the same
    // 52 as 50, while position 51 would be 53. 200 ends at the top note, 60.
    EXPECT_EQ(pitches, (std::vector<int>{48, 52, 50, 52, 60}));
}

TEST_F(Generation_Test, ATimeVectorGivesAbsoluteOnsets) {
    TLiteral_Vector onsets("onsets", {0, 10, 5});
    channel().set_vector(aspect_notes, &digits);
    channel().set_vector(aspect_time, &onsets);
    channel().aspect(aspect_time).set_rescale(false);
    generate();
    // The vector holds 0, 10, 5, yet the events come out in time order. A time vector also fixes
    // the number of notes: one for each onset, without repeating to the end of the piece.
    EXPECT_EQ(times(note_ons()), (std::vector<std::int32_t>{0, 5, 10}));
    EXPECT_EQ(spans(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 4}, {5, 9}, {10, 14}}));

    // Rescaled onto the whole piece instead, and cut at its end.
    channel().aspect(aspect_time).set_rescale(true);
    events.clear_events();
    generate(318);
    // The values 0 to 10 stretch over 0 to 318, so 5 becomes 159. The last note would run to 322
    // and is cut to 318, which leaves it no length.
    EXPECT_EQ(spans(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 4}, {159, 163}, {318, 318}}));
}

TEST_F(Generation_Test, ASingleOnsetGivesNoNotesButStillOpensTheChannel) {
    TLiteral_Vector onset("onset", {7});
    channel().set_vector(aspect_notes, &digits);
    channel().set_vector(aspect_time, &onset);
    // The result is still true because the channel has a notes vector, even though no note comes
    // out.
    EXPECT_TRUE(generate());
    EXPECT_TRUE(note_ons().empty());
    ASSERT_EQ(events.count(), 4);
    EXPECT_EQ(events.event_at(1)->byte1(), meta_track_name);
    EXPECT_EQ(events.event_at(2)->byte1(), meta_instrument_name);
    EXPECT_EQ(events.event_at(3)->status_byte(), 0xC0);
}

TEST_F(Generation_Test, TheTimeWindowBoundsTheOnsets) {
    struct TCase {
        std::int32_t t_min, t_max, end_time;
        std::vector<std::int32_t> onsets;
    };
    // The window is cut at the end of the piece, and -1 leaves a bound open. A minimum that isn't
    // below the maximum falls back to 0: 400..320 plays from 0 to 320, and 5..5 gives 0, 4, 5. In
    // 10..20 of 15 the onset after 14 would be 18, so it is pulled back to 15. A window that ends
    // at 0 gives no notes.
    const TCase cases[] = {
        {64, 128, 1000, steps(64, 4, 128)},
        {64, 128, 320, steps(64, 4, 128)},
        {-1, -1, 12, {0, 4, 8, 12}},
        {0, 5000, 12, {0, 4, 8, 12}},
        {10, 20, 15, {10, 14, 15}},
        {400, 320, 320, steps(0, 4, 320)},
        {5, 5, 320, {0, 4, 5}},
        {0, 0, 320, {}},
        {0, 0, 0, {}},
    };
    channel().set_vector(aspect_notes, &digits);
    for (const auto& c : cases) {
        channel().aspect(aspect_time).configure(aspect_time, c.t_min, c.t_max, 1, true, 1);
        events.clear_events();
        generate(c.end_time);
        EXPECT_EQ(times(note_ons()), c.onsets) << c.t_min << ".." << c.t_max << " of " << c.end_time;
        auto d = durations();
        if (!d.empty()) {
            // The last note sits on the end of the window, so nothing is left of its duration.
            EXPECT_EQ(d.back(), 0);
        }
    }
}

TEST_F(Generation_Test, ADurationListPicksDurationsWhateverTheRescaleFlag) {
    TLiteral_Vector choice("choice", {0, 1.0L / 3, 0.5L, 1});
    channel().set_vector(aspect_notes, &digits);
    channel().set_vector(aspect_duration, &choice);
    // With a limits list the vector picks entries of the list instead of a length in a range. The
    // values 0 to 1 spread over the indexes 0 to 2 with the fraction dropped: 1/3 gives 0.67 and
    // picks 2, 0.5 gives 1 and picks 4, and 1 picks 8.
    channel().aspect(aspect_duration).set_limits({2, 4, 8});
    channel().aspect(aspect_duration).set_rescale(false);
    generate(40);
    auto d = durations();
    ASSERT_GE(d.size(), 8u);
    EXPECT_EQ(std::vector<std::int32_t>(d.begin(), d.begin() + 8),
              (std::vector<std::int32_t>{2, 2, 4, 8, 2, 2, 4, 8}));
    // One period of 2 + 2 + 4 + 8 moves the onset by 16, so the pattern starts again at 16 and 32
    // until 40 is reached.
    EXPECT_EQ(times(note_ons()), (std::vector<std::int32_t>{0, 2, 4, 8, 16, 18, 20, 24, 32, 34, 36, 40}));
}

TEST_F(Generation_Test, ADurationVectorMapsOntoTheDurationRange) {
    TLiteral_Vector lengths("lengths", {1, 2.5L, 3});
    channel().set_vector(aspect_notes, &digits);
    channel().set_vector(aspect_duration, &lengths);
    channel().aspect(aspect_duration).set_rescale(false);
    generate(12);
    // Used as they are, the values last 1, 2 and 3, since 2.5 counts as 2. The onsets therefore go
    // 0, 1, 3, 6, and the period repeats from 6.
    EXPECT_EQ(times(note_ons()), (std::vector<std::int32_t>{0, 1, 3, 6, 7, 9, 12}));

    // Rescaled: 1 gives the minimum 1, 3 the maximum 32, 2.5 gives 1 + round(23.25).
    channel().aspect(aspect_duration).set_rescale(true);
    events.clear_events();
    generate(100);
    // The durations are 1, 24 and 32, so the onsets are 0, 1, 25, 57, 58 and 82. The next would be
    // 114 and is cut to 100.
    EXPECT_EQ(times(note_ons()), (std::vector<std::int32_t>{0, 1, 25, 57, 58, 82, 100}));
}

TEST_F(Generation_Test, ASpeedVectorSetsTheVelocities) {
    TLiteral_Vector loudness("loudness", {0, 5, 10});
    channel().set_vector(aspect_notes, &digits);
    channel().set_vector(aspect_speed, &loudness);
    channel().aspect(aspect_speed).set_minimum(20);
    channel().aspect(aspect_speed).set_maximum(30);
    generate(16);
    std::vector<int> velocities;
    for (const auto& n : note_ons())
        velocities.push_back(n.velocity);
    EXPECT_EQ(velocities, (std::vector<int>{20, 25, 30, 20, 25}));

    channel().aspect(aspect_speed).set_rescale(false);
    events.clear_events();
    generate(8);
    velocities.clear();
    for (const auto& n : note_ons())
        velocities.push_back(n.velocity);
    // Without rescale 0, 5 and 10 are all below the minimum of 20 and are clamped to it.
    EXPECT_EQ(velocities, (std::vector<int>{20, 20, 20}));
}

TEST_F(Generation_Test, AZeroDurationEndsTheChannelOnceTheOnsetStopsMoving) {
    channel().set_vector(aspect_notes, &digits);
    channel().aspect(aspect_duration).set_default_value(0);
    generate();
    // A duration of 0 leaves the onset where it is, so repeating it would go on at time 0 forever.
    // Generation ends the channel after one pass in which the onset hasn't moved.
    EXPECT_EQ(spans(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}}));

    // A constant duration vector rescales to the minimum 0: one period of it, then the end.
    TLiteral_Vector still("still", {5, 5, 5});
    channel().set_vector(aspect_duration, &still);
    channel().aspect(aspect_duration).set_minimum(0);
    events.clear_events();
    generate();
    // The pass is as long as the duration vector, so its three values give three notes at 0 before
    // the channel ends.
    EXPECT_EQ(times(note_ons()), (std::vector<std::int32_t>{0, 0, 0}));

    // Zero durations between moving ones do not end the channel.
    TLiteral_Vector halting("halting", {0, 1});
    channel().set_vector(aspect_duration, &halting);
    channel().aspect(aspect_duration).set_maximum(4);
    events.clear_events();
    generate(16);
    // The durations alternate between 0 and 4. Each pass moves the onset by 4, so the notes come
    // in pairs until the end at 16 stops the channel.
    EXPECT_EQ(times(note_ons()), (std::vector<std::int32_t>{0, 0, 4, 4, 8, 8, 12, 12, 16}));
}

TEST_F(Generation_Test, OneVectorFeedsEachAspectThroughItsOwnDimension) {
    // Y holds onsets, X holds note positions: each read must select its aspect's dimension.
    TLiteral_Vector both("both", {0, 8, 16});
    both.set_x_values({60, 62, 64});
    channel().set_vector(aspect_time, &both);
    channel().aspect(aspect_time).set_rescale(false);
    channel().set_vector(aspect_notes, &both);
    channel().aspect(aspect_notes).set_dimension(dimension_x);
    channel().aspect(aspect_notes).set_rescale(false);
    channel().aspect(aspect_notes).set_minimum(60);
    channel().aspect(aspect_notes).set_maximum(72);
    generate();
    auto ons = note_ons();
    ASSERT_EQ(ons.size(), 3u);
    // Notes and time share one vector object, so a dimension left over from the other aspect would
    // show here: onsets read from X would be 60, 62, 64.
    EXPECT_EQ(times(ons), (std::vector<std::int32_t>{0, 8, 16}));
    // Positions 60, 62, 64 count C major notes from c5.
    EXPECT_EQ(ons[0].note, 60);
    EXPECT_EQ(ons[1].note, 64);
    EXPECT_EQ(ons[2].note, 67);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Generation_Test, AMissingDimensionIsReportedOncePerChannel) {
    channel().set_vector(aspect_notes, &digits);
    channel().aspect(aspect_notes).set_dimension(dimension_z);
    generate(64);
    // The missing dimension doesn't stop generation: 64 / 4 + 1 = 17 notes are made and the
    // message appears once, not once for each note.
    EXPECT_EQ(note_ons().size(), 17u);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Trying to set dimension to a non-existing one for vector: digits"});
}

TEST_F(Generation_Test, PostsTheChannelAndEveryNote) {
    channel(2).set_vector(aspect_notes, &digits);
    generate(12);
    ASSERT_EQ(ui.posted.size(), 5u);
    EXPECT_EQ(ui.posted[0].message, msg_generation_channel);
    EXPECT_EQ(ui.posted[0].first, 2);
    // Without a time vector progress is measured in time: the channel message carries the end time
    // 12, and the note messages carry the onsets 0, 4, 8 and 12.
    EXPECT_EQ(ui.posted[0].second, 12);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(ui.posted[k].message, msg_generation_progress);
        EXPECT_EQ(ui.posted[k].second, 4 * (k - 1));
    }
    // Pending events are processed once for each message posted: one for the channel and four for
    // the notes.
    EXPECT_EQ(ui.process_events_calls, 5);

    TLiteral_Vector onsets("onsets", {0, 10, 5});
    channel(2).set_vector(aspect_time, &onsets);
    ui.posted.clear();
    events.clear_events();
    generate(12);
    ASSERT_EQ(ui.posted.size(), 4u);
    // With a time vector progress counts notes instead: the total is the 3 onsets, and the
    // messages run from 1 to 3.
    EXPECT_EQ(ui.posted[0].second, 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(ui.posted[k].second, k);
}

TEST_F(Generation_Test, WithoutNotesVectorsOnlyTheCopyrightIsWritten) {
    channel(4).set_vector(aspect_speed, &digits);
    channel(4).set_vector(aspect_time, &digits);
    EXPECT_FALSE(generate());
    ASSERT_EQ(events.count(), 1);
    const auto* notice = dynamic_cast<const TMeta_Text_Event*>(events.event_at(0));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->byte1(), meta_copyright);
    EXPECT_EQ(notice->channel(), 1);
    EXPECT_EQ(notice->time(), 0);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so the offset is needed to get the calendar year that the notice
    // shows.
    EXPECT_EQ(notice->text(), copyright_text(local.tm_year + 1900, "Ann", "Acme"));
    EXPECT_TRUE(ui.posted.empty());
}

TEST(Copyright_Text, NamesYearUserAndCompanyWhenThereIsOne) {
    EXPECT_EQ(copyright_text(2026, "Ann Lee", "Acme"), "Copyright (c) 2026: Ann Lee from Acme");
    EXPECT_EQ(copyright_text(2026, "Ann Lee", ""), "Copyright (c) 2026: Ann Lee");
    // The year is padded to four characters, hence two blanks before 999. An empty company drops "
    // from " as well, and percent signs in the names are copied as plain text, not taken as format
    // codes.
    EXPECT_EQ(copyright_text(999, "", ""), "Copyright (c)  999: ");
    EXPECT_EQ(copyright_text(2026, "100%", "%s"), "Copyright (c) 2026: 100% from %s");
}

TEST_F(Generation_Test, BadRangesEndGenerationAndKeepWhatWasMade) {
    struct TCase {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each case can carry the
        // change it makes to a channel.
        void (*spoil)(TMIDI_Channel&);
    };
    const TCase cases[] = {
        {"note minimum below 0", [](TMIDI_Channel& c) { c.aspect(aspect_notes).set_minimum(-1); }},
        {"note maximum above 127", [](TMIDI_Channel& c) { c.aspect(aspect_notes).set_maximum(128); }},
        {"program above 127", [](TMIDI_Channel& c) { c.set_patch(200); }},
        {"range without scale notes",
         [](TMIDI_Channel& c) {
             // 49 is C sharp, which isn't in C major, so a range of 49 alone lies within 0 to 127
             // but holds no scale note.
             c.aspect(aspect_notes).set_minimum(49);
             c.aspect(aspect_notes).set_maximum(49);
         }},
        {"velocity above 255", [](TMIDI_Channel& c) { c.aspect(aspect_speed).set_default_value(256); }},
    };
    for (const auto& c : cases) {
        // A new composition for each case keeps one case's bad setting from reaching the next.
        TMIDI_Composition fresh;
        fresh.set_scale(&major);
        fresh.channel(1).set_vector(aspect_notes, &digits);
        fresh.channel(2).set_vector(aspect_notes, &digits);
        c.spoil(fresh.channel(2));
        events.clear_events();
        EXPECT_THROW(fresh.generate_music(32, events, "Ann", "Acme"), ERangeError) << c.what;
        // Channel 1 is generated before channel 2 fails, and its 32 / 4 + 1 = 9 notes stay in the
        // container after the exception.
        EXPECT_EQ(note_ons(1).size(), 9u) << c.what;
        EXPECT_TRUE(note_ons(2).empty()) << c.what;
    }
}

} // namespace
