/*
 * Checks that a generated note can be traced back to the vector element that gave its pitch.
 * generate_music fills the event list and, if given one, a TGeneration_Record. The record is then
 * asked by the address of an event, so look-ups make sense while the events exist. The last test
 * fills a record by hand: add_source names the vectors, and the add calls that follow belong to
 * that source.
 */
#include "Literal_Vector.h"
#include "MIDI_Composition.h"
#include "MIDI_Container.h"
#include "MIDI_Event_Rows.h"
#include "Musical_Scale.h"
#include "Note_Provenance.h"
#include "Scale_Container.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Members are destroyed in reverse order, so the vectors, declared last, go before the piece that
// points to them. TearDown has to unbind them first. The scale is declared before the piece and
// outlives it.
class Provenance_Test : public ::testing::Test {
protected:
    // Channel 1 gets a pitch vector and nothing else, channel 2 a name and vectors for duration
    // and time too. The tests can so compare records with empty and with filled columns.
    void SetUp() override {
        piece.set_scale(&major);
        piece.channel(1).set_vector(aspect_notes, &digits);
        piece.channel(2).set_channel_name("Bells");
        piece.channel(2).set_vector(aspect_notes, &tune);
        piece.channel(2).set_vector(aspect_duration, &lengths);
        piece.channel(2).set_vector(aspect_time, &onsets);
    }
    void TearDown() override {
        // Goes over all four aspect kinds of both channels, including those that SetUp left
        // unbound.
        for (int c = 1; c <= 2; ++c)
            for (int kind = 0; kind < 4; ++kind)
                piece.channel(c).set_vector(kind, nullptr);
    }
    // The note-ons of channel c in list order, each with its record.
    std::vector<std::pair<const TMIDI_Event*, std::optional<TNote_Provenance>>> note_ons(int c) const {
        std::vector<std::pair<const TMIDI_Event*, std::optional<TNote_Provenance>>> result;
        for (int i = 0; i < events.count(); ++i) {
            const TMIDI_Event* e = events.event_at(i);
            // 0xFF is the status of meta events, which are kept out here even if their kind and
            // channel would match.
            if (e->channel() == c && e->kind() == midi_note_on && e->status_byte() != 0xFF)
                result.push_back({e, record.find(e)});
        }
        return result;
    }

    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TMusical_Scale major{"Major", major_scale_definition};
    TMIDI_Composition piece;
    TMIDI_Container events;
    TGeneration_Record record;
    TLiteral_Vector digits{"digits", series(10)};
    TLiteral_Vector tune{"tune", {5, 0}};
    TLiteral_Vector lengths{"lengths", {1, 2}};
    TLiteral_Vector onsets{"onsets", {0, 10, 20}};
};

TEST_F(Provenance_Test, EveryNoteOnKnowsTheElementAndValueThatGaveItsPitch) {
    ASSERT_TRUE(piece.generate_music(48, events, "Ann", "Acme", &record));

    // Channel 1 steps through the ten digits every four units and wraps round: the note at 44 is
    // the twelfth, read from element 2 (value 1), which the stretched C major puts on g3.
    const auto first = note_ons(1);
    // One note every four units from 0 to 48, both ends included, makes 13.
    ASSERT_EQ(first.size(), 13u);
    for (const auto& [event, provenance] : first)
        ASSERT_TRUE(provenance) << event->time();
    // The value 1 of 0 to 9 is stretched over the 35 steps of C major between c3 and c8: 35 / 9 is
    // 3.89, rounded to 4. The fourth scale note above c3 (36) is g3, 43.
    const TNote_Provenance& twelfth = *first[11].second;
    EXPECT_EQ(first[11].first->time(), 44);
    EXPECT_EQ(twelfth.channel, 1);
    // No name was set for channel 1, so its number stands in.
    EXPECT_EQ(twelfth.channel_name, "1");
    EXPECT_EQ(twelfth.pitch_vector, "digits");
    EXPECT_EQ(twelfth.pitch_dimension, dimension_y);
    EXPECT_EQ(twelfth.element, 2);
    EXPECT_EQ(twelfth.raw_value, 1);
    EXPECT_EQ(twelfth.note, 43);
    EXPECT_EQ(twelfth.note_name, "g3");
    EXPECT_EQ(twelfth.velocity, 96);
    EXPECT_EQ(twelfth.duration_vector, "");
    EXPECT_EQ(twelfth.onset_vector, "");

    // Channel 2 plays one note per onset; the tune's top (5) is the top of the range, c8, its bottom c3.
    const auto second = note_ons(2);
    ASSERT_EQ(second.size(), 3u);
    // The tune has two elements for three onsets, so the third note starts again at element 1.
    const int elements[] = {1, 2, 1};
    const long double values[] = {5, 0, 5};
    const char* names[] = {"c8", "c3", "c8"};
    for (size_t k = 0; k < second.size(); ++k) {
        const std::optional<TNote_Provenance>& p = second[k].second;
        ASSERT_TRUE(p) << k;
        EXPECT_EQ(p->channel_name, "Bells");
        EXPECT_EQ(p->element, elements[k]) << k;
        EXPECT_EQ(p->raw_value, values[k]) << k;
        EXPECT_EQ(p->note_name, names[k]) << k;
        EXPECT_EQ(p->note, second[k].first->data1()) << k;
        EXPECT_EQ(p->duration_vector, "lengths");
        EXPECT_EQ(p->onset_vector, "onsets");
    }
    // One record for each note-on: 13 from channel 1 and 3 from channel 2.
    EXPECT_EQ(record.count(), 16);
    EXPECT_EQ(provenance_columns_text(&*second[1].second), "tune (Y)\t2\t0\tc3\t96\tlengths\tonsets");
    // Without a record the text is six tabs, seven empty columns, so a row keeps its place in a
    // table.
    EXPECT_EQ(provenance_columns_text(nullptr), "\t\t\t\t\t\t");
}

// The record is optional. Both runs use the same piece and length, so a difference in the text
// could come just from keeping records.
TEST_F(Provenance_Test, KeepingRecordsLeavesTheEventListAsItWas) {
    TMIDI_Container plain;
    piece.generate_music(48, plain, "Ann", "Acme");
    piece.generate_music(48, events, "Ann", "Acme", &record);
    EXPECT_EQ(event_list_text(events), event_list_text(plain));
}

} // namespace

// Records are kept per channel source and sorted on the first look-up; the note, its name and the
// velocity are read from the event itself.
TEST(Generation_Record, FindsEachNoteOnsRecordAndTheLastOneWins) {
    const TNote_On low(0, 1, 48, 90), high(4, 1, 72, 100), other(0, 2, 60, 50), unrecorded(8, 1, 60, 1);
    TGeneration_Record record;
    record.add_source({1, "Piano", "waves", dimension_x, "", ""});
    // The later event is added first, so the look-up cannot depend on the events arriving in time
    // order.
    record.add(&high, 7, 0.5L);
    record.add(&low, 3, -1);
    record.add_source({2, "Bells", "noise", dimension_y, "lengths", "onsets"});
    record.add(&other, 1, 2);
    // Low now has two entries, the first under "waves" and this one under "noise". The later one
    // replaces the first, so four additions count as three.
    record.add(&low, 9, 4);
    EXPECT_EQ(record.count(), 3);
    EXPECT_FALSE(record.find(&unrecorded));

    const std::optional<TNote_Provenance> first = record.find(&high);
    ASSERT_TRUE(first);
    EXPECT_EQ(provenance_columns_text(&*first), "waves (X)\t7\t0.5\tc6\t100\t\t");
    EXPECT_EQ(first->channel_name, "Piano");
    const std::optional<TNote_Provenance> again = record.find(&low);
    ASSERT_TRUE(again);
    EXPECT_EQ(provenance_columns_text(&*again), "noise (Y)\t9\t4\tc4\t90\tlengths\tonsets");
    // The channel comes from the source, not from the event: low itself was made for channel 1.
    EXPECT_EQ(again->channel, 2);

    // A record added after a look-up must be found too, so the order made by the earlier look-up
    // cannot be taken as final.
    record.add(&unrecorded, 1, 1);
    EXPECT_TRUE(record.find(&unrecorded));
    record.clear();
    EXPECT_EQ(record.count(), 0);
    EXPECT_FALSE(record.find(&high));
}
