/*
 * Checks that TMIDI_Container keeps events in time order when they are inserted relative to a
 * moving cursor, and that the data it keeps beside them stays in step. Small scripts go through
 * run and are read back with ids, while random ones drive the container and TReference_List side
 * by side, which must agree on the position of each insertion. generate builds whole pieces
 * channel by channel, and describe turns the result into strings to compare. The order of calls
 * matters: the cursor and last inserted time left by one insertion decide where the next search
 * starts and which way it goes.
 */
#include "MIDI_Container.h"

#include "Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Events are told apart by their note number, which the tests use as an identifier.
enum class Op { after, before, reset };
// One insertion or cursor reset in a script. A reset uses none of the other fields, so {Op::reset}
// relies on their defaults, and insertions on channel 1 can leave out the last field.
struct TStep {
    Op op;
    std::int32_t time = 0;
    int id = 0;
    int channel = 1;
};

// Reads the order back through data1, which for the notes that run inserts is the id of the step.
std::vector<int> ids(const TMIDI_Container& list) {
    std::vector<int> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.event_at(i)->data1());
    return out;
}

// Velocity is fixed at 1, since only time, channel and id matter to the scripts. The list is not
// reset first, so the steps continue from whatever cursor the caller left.
void run(TMIDI_Container& list, const std::vector<TStep>& steps) {
    for (const TStep& s : steps) {
        if (s.op == Op::reset)
            list.reset_cursor();
        else if (s.op == Op::after)
            list.insert_after_equals(std::make_unique<TNote_On>(s.time, s.channel, s.id, 1));
        else
            list.insert_before_equals(std::make_unique<TNote_On>(s.time, s.channel, s.id, 1));
    }
}

// The case that jumps back shows both directions: three events at 4 leave the cursor at 2, time 2
// is earlier and walks back to position 0, then time 4 is later than 2 and walks forward over 2,
// 4, 4, 4 to position 4.
TEST(MIDI_Container, ordered_insertion_from_the_cursor) {
    // order holds the expected ids from first to last, and cursor the index of the event inserted
    // last, where the next search would start. Each script ends in an insertion, so the time of
    // its last step is also the expected last inserted time.
    struct {
        const char* name;
        std::vector<TStep> steps;
        std::vector<int> order;
        int cursor;
    } const cases[] = {
        {"note-offs and note-ons alternating: each off precedes the on at its time",
         {{Op::after, 0, 1},
          {Op::after, 4, 2},
          {Op::after, 4, 3},
          {Op::after, 8, 4},
          {Op::after, 8, 5},
          {Op::after, 12, 6}},
         {1, 2, 3, 4, 5, 6},
         5},
        {"before_equals at 0 after a reset lands in front, in reverse order of insertion",
         {{Op::after, 0, 1},
          {Op::after, 0, 2},
          {Op::after, 5, 3},
          {Op::reset},
          {Op::before, 0, 10},
          {Op::before, 0, 11},
          {Op::before, 0, 12}},
         {12, 11, 10, 1, 2, 3},
         0},
        {"earlier than everything goes to position 0",
         {{Op::after, 5, 1}, {Op::after, 9, 2}, {Op::after, 3, 3}},
         {3, 1, 2},
         0},
        {"equal to the first event: after_equals goes after it",
         {{Op::after, 5, 1}, {Op::after, 9, 2}, {Op::after, 5, 3}},
         {1, 3, 2},
         1},
        {"equal to the first event: before_equals goes before it",
         {{Op::after, 5, 1}, {Op::after, 9, 2}, {Op::before, 5, 3}},
         {3, 1, 2},
         0},
        {"a later time searches forward past equal times with after_equals",
         {{Op::after, 0, 1},
          {Op::after, 4, 2},
          {Op::after, 4, 3},
          {Op::after, 8, 4},
          {Op::reset},
          {Op::after, 4, 5}},
         {1, 2, 3, 5, 4},
         3},
        {"a later time stops at the first equal time with before_equals",
         {{Op::after, 0, 1},
          {Op::after, 4, 2},
          {Op::after, 4, 3},
          {Op::after, 8, 4},
          {Op::reset},
          {Op::before, 4, 5}},
         {1, 5, 2, 3, 4},
         1},
        {"an earlier time jumps back; the next later one searches forward past all equal times",
         {{Op::after, 4, 1}, {Op::after, 4, 2}, {Op::after, 4, 3}, {Op::after, 2, 4}, {Op::after, 4, 5}},
         {4, 1, 2, 3, 5},
         4},
        {"a second channel interleaves with the first in time order",
         {{Op::after, 0, 1},
          {Op::after, 4, 2},
          {Op::after, 4, 3},
          {Op::after, 8, 4},
          {Op::reset},
          {Op::after, 0, 11, 2},
          {Op::after, 4, 12, 2},
          {Op::after, 4, 13, 2},
          {Op::after, 8, 14, 2}},
         {1, 11, 2, 3, 12, 13, 4, 14},
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, as events or a cursor left by an earlier script would change
        // where the next one lands.
        TMIDI_Container list;
        run(list, c.steps);
        EXPECT_EQ(ids(list), c.order);
        EXPECT_EQ(list.cursor(), c.cursor);
        EXPECT_EQ(list.last_inserted_time(), c.steps.back().time);
    }
}

// The four insertion steps over a plain vector, to check the container's storage against.
class TReference_List {
  public:
    // Only the starting point is rewound; the events stay. With the last time at 0, a time above 0
    // searches forward from the front.
    void reset() { cursor_ = 0, last_ = 0; }
    // e is borrowed and must stay valid, because later calls read the times of events already in
    // the list. The chosen position is read afterwards through cursor().
    void insert(const TMIDI_Event* e, bool after) {
        const int n = static_cast<int>(events_.size());
        const std::int32_t t = e->time();
        int position = 0;
        // A later time searches forward from the cursor. With after it also steps over equal
        // times, otherwise it stops at the first equal one: for times 0, 4, 4, 8, cursor 0 and t =
        // 4, the result is 3 or 1.
        if (n > 0 && t > last_) {
            int j = cursor_;
            while (j < n && (after ? events_[j]->time() <= t : events_[j]->time() < t))
                ++j;
            position = j;
        } else if (n > 0) {
            // An equal or earlier time searches backward, and the event goes just behind the one
            // where the walk stops. If the cursor's own event has time t, after stops there at
            // once, even when more events of that time follow. Running off the front leaves j at
            // -1 and gives position 0.
            int j = cursor_;
            while (j >= 0 && (after ? events_[j]->time() > t : events_[j]->time() >= t))
                --j;
            position = j + 1;
        }
        events_.insert(events_.begin() + position, e);
        // The cursor and the last time change together: the next call picks its direction by
        // comparing with last_ and starts walking at cursor_, so after an insertion both must
        // describe the same event.
        cursor_ = position;
        last_ = t;
    }
    const std::vector<const TMIDI_Event*>& events() const { return events_; }
    int cursor() const { return cursor_; }

  private:
    // Not owned. In the random test the container is declared before this object and so outlives
    // it, which keeps the pointers usable.
    std::vector<const TMIDI_Event*> events_;
    int cursor_ = 0;
    std::int32_t last_ = 0;
};

// Storage moves its gap around and grows while insertions jump back and forth; whatever the
// pattern, positions must hold the same events as the plain vector.
TEST(MIDI_Container, storage_agrees_with_a_plain_vector_on_random_insertions) {
    // Fixed seeds make a failing run repeatable. Odd seeds reset in about 3 of 100 steps, even
    // ones in about 1.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        TMIDI_Container list;
        TReference_List reference;
        std::int32_t t = 0;
        for (int step = 0; step < 3000; ++step) {
            // One draw decides the step: the lowest values reset, the rest below 10 jump to any
            // time from 0 to 399, those up to 79 move ahead by 0 to 4, and the others go back by 0
            // to 5 but not below 0. The small moves often repeat a time, which exercises the rules
            // for equal times.
            const unsigned r = random() % 100;
            if (r < (seed % 2 ? 3u : 1u)) {
                list.reset_cursor();
                reference.reset();
                t = 0;
                continue;
            }
            if (r < 10)
                t = static_cast<std::int32_t>(random() % 400);
            else if (r < 80)
                t += static_cast<std::int32_t>(random() % 5);
            else
                t = std::max<std::int32_t>(0, t - static_cast<std::int32_t>(random() % 6));
            const bool after = random() % 4 != 0;
            // Note and velocity are 0 for all events, so content cannot tell them apart; the final
            // check compares addresses.
            auto event = std::make_unique<TNote_On>(t, 1 + random() % 16, 0, 0);
            // Taken before the move, which leaves event empty.
            const TMIDI_Event* raw = event.get();
            const int position = after ? list.insert_after_equals(std::move(event))
                                       : list.insert_before_equals(std::move(event));
            reference.insert(raw, after);
            // Positions are checked at each insertion, so a failure shows at the step that caused
            // it. The contents are compared once, after all steps.
            ASSERT_EQ(position, reference.cursor());
        }
        ASSERT_EQ(list.count(), static_cast<int>(reference.events().size()));
        for (int i = 0; i < list.count(); ++i)
            ASSERT_EQ(list.event_at(i), reference.events()[i]) << i;
    }
}

// Notes are inserted in the order given and may overlap, since the search can go either way. An
// end equal to the onset gives a note of no length.
struct TChannel_Notes {
    int channel;
    int program;
    std::vector<std::pair<std::int32_t, std::int32_t>> notes; // onset, end
};

// The insertion pattern of generation: open each channel, then each note's on and off.
void generate(TMIDI_Container& list, const std::vector<TChannel_Notes>& channels) {
    for (const auto& c : channels) {
        // The call takes the instrument before the name, though the list shows the name first. It
        // leaves the cursor on the program change, so a first note at 0 lands right behind it and
        // not behind another channel's events at 0.
        list.insert_channel_start(c.channel, c.program, "instrument " + std::to_string(c.channel),
                                  "name " + std::to_string(c.channel));
        // The off goes in right after its on. If the next note starts at that end, its on has an
        // equal time and goes behind the off: {0, 4} and {4, 8} give on@0, off@4, on@4, off@8.
        for (const auto& [on, off] : c.notes) {
            list.insert_after_equals(std::make_unique<TNote_On>(on, c.channel, 60, 96));
            list.insert_after_equals(std::make_unique<TNote_Off>(off, c.channel, 60));
        }
    }
    // Inserted last and before equal times, so the notice ends up in front of everything at 0, as
    // the first event of the list.
    list.insert_before_equals(std::make_unique<TMeta_Text_Event>(0, 1, meta_copyright, "(c)"));
}

// Gives strings such as "2:patch@0". Note, velocity and program numbers are left out, so a test
// that depends on them has to compare them separately.
std::string describe(const TMIDI_Event& e) {
    std::string kind;
    // The low four bits of the status hold the channel and are masked off. Meta text events have
    // status 255, which falls to the default and shows their text.
    switch (e.status_byte() & 0xF0) {
    case 0x90:
        kind = "on";
        break;
    case 0x80:
        kind = "off";
        break;
    case 0xC0:
        kind = "patch";
        break;
    default:
        kind = e.event_text();
    }
    return std::to_string(e.channel()) + ":" + kind + "@" + std::to_string(e.time());
}

std::vector<std::string> describe(const TMIDI_Container& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(describe(*list.event_at(i)));
    return out;
}

TEST(MIDI_Container, each_channel_opens_with_name_instrument_and_program_before_its_notes) {
    TMIDI_Container list;
    // Channel 2 is opened after channel 1 is filled, yet its opening events go in front of those
    // of channel 1. Its on@0 stays with them; off@2 then walks forward over channel 1's events at
    // 0, and its off@4 passes both channel 1 events at 4.
    generate(list, {{1, 0, {{0, 4}, {4, 8}}}, {2, 5, {{0, 2}, {2, 4}}}});
    EXPECT_EQ(describe(list),
              (std::vector<std::string>{"1:(c)@0", "2:name 2@0", "2:instrument 2@0", "2:patch@0", "2:on@0",
                                        "1:name 1@0", "1:instrument 1@0", "1:patch@0", "1:on@0", "2:off@2",
                                        "2:on@2", "1:off@4", "1:on@4", "2:off@4", "1:off@8"}));
}

TEST(MIDI_Container, channel_start_leaves_the_cursor_on_the_program_change) {
    TMIDI_Container list;
    generate(list, {{1, 0, {{0, 4}}}});
    list.insert_channel_start(3, 7, "i", "n");
    EXPECT_EQ(list.cursor(), 2);
    EXPECT_EQ(list.event_at(2)->status_byte(), 0xC2);
    EXPECT_EQ(list.event_at(2)->byte1(), 7);
    EXPECT_EQ(list.last_inserted_time(), 0);
}

// A channel whose notes start later than 0 still opens at 0, and notes at the same time as another
// channel's note-off come after that off.
TEST(MIDI_Container, later_channels_keep_time_order_and_offs_before_ons) {
    TMIDI_Container list;
    // The note {6, 6} has no length: its on goes in first and its off lands behind it. Channel 1
    // thus has two offs at 6, one on each side of on@6.
    generate(list, {{1, 0, {{0, 3}, {3, 6}, {6, 6}}}, {4, 0, {{3, 6}, {6, 9}}}, {2, 1, {{0, 0}, {0, 9}}}});
    std::int32_t previous = 0;
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_GE(list.event_at(i)->time(), previous) << i;
        previous = list.event_at(i)->time();
    }
    // each channel's own events begin with its opening events (channel 1 after the copyright notice)
    for (int c : {1, 2, 4}) {
        std::vector<std::string> channel;
        for (const auto& d : describe(list))
            if (d.rfind(std::to_string(c) + ":", 0) == 0 && d != "1:(c)@0") channel.push_back(d);
        SCOPED_TRACE(c);
        EXPECT_EQ(channel[0], std::to_string(c) + ":name " + std::to_string(c) + "@0");
        EXPECT_EQ(channel[1], std::to_string(c) + ":instrument " + std::to_string(c) + "@0");
        EXPECT_EQ(channel[2], std::to_string(c) + ":patch@0");
    }
    const std::vector<std::string> all = describe(list);
    // Finds the first match, so of the two "1:off@6" entries it gives the one that closes the note
    // {3, 6}. An absent string gives all.size().
    auto position = [&](const std::string& d) { return std::find(all.begin(), all.end(), d) - all.begin(); };
    EXPECT_LT(position("1:off@3"), position("1:on@3"));
    EXPECT_LT(position("1:off@6"), position("1:on@6"));
    EXPECT_LT(position("4:off@6"), position("4:on@6"));
}

TEST(MIDI_Container, empty_list_and_positions_outside) {
    TMIDI_Container list;
    EXPECT_EQ(list.count(), 0);
    // An empty list answers -1, because 0 is a valid event time.
    EXPECT_EQ(list.last_time(), -1);
    EXPECT_EQ(list.event_at(0), nullptr);
    EXPECT_EQ(list.track_count(), 0);
    EXPECT_FALSE(list.changed());
    list.insert_after_equals(std::make_unique<TNote_On>(3, 1, 60, 1));
    list.insert_after_equals(std::make_unique<TNote_Off>(7, 1, 60));
    EXPECT_EQ(list.last_time(), 7);
    EXPECT_EQ(list.event_at(-1), nullptr);
    EXPECT_EQ(list.event_at(list.count()), nullptr);
    EXPECT_NE(list.event_at(list.count() - 1), nullptr);
}

TEST(MIDI_Container, channel_flags_count_meta_only_channels_and_clear_resets_everything) {
    TMIDI_Container list;
    list.insert_before_equals(std::make_unique<TMeta_Text_Event>(0, 9, meta_track_name, "only a name"));
    list.insert_after_equals(std::make_unique<TNote_On>(5, 16, 60, 1));
    list.insert_after_equals(std::make_unique<TNote_On>(6, 16, 60, 1));
    // Channels are counted, not events: one meta event on 9 and two notes on 16 make 2.
    EXPECT_EQ(list.track_count(), 2);
    EXPECT_TRUE(list.channel_used(9));
    EXPECT_TRUE(list.channel_used(16));
    EXPECT_FALSE(list.channel_used(1));
    // Channels run from 1 to 16; a number outside that range gives false instead of an error.
    EXPECT_FALSE(list.channel_used(0));
    EXPECT_FALSE(list.channel_used(17));
    EXPECT_TRUE(list.changed());
    // Drops only the flag. The events stay, and the next insertion sets it again.
    list.clear_changed();
    EXPECT_FALSE(list.changed());
    list.insert_after_equals(std::make_unique<TNote_Off>(6, 16, 60));
    EXPECT_TRUE(list.changed());

    list.clear_events();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.track_count(), 0);
    EXPECT_FALSE(list.changed());
    EXPECT_EQ(list.cursor(), 0);
    EXPECT_EQ(list.last_inserted_time(), 0);
    // reused storage behaves like new
    run(list, {{Op::after, 2, 1}, {Op::after, 1, 2}, {Op::after, 3, 3}});
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3}));
}

// A note whose bytes differ from its fields: the list must not read its bytes off the fields.
struct TAccented_Note : TNote_On {
    // The base gets velocity 10 while byte2 answers 127, so bytes copied from the constructor
    // arguments would be wrong for this type.
    TAccented_Note(std::int32_t time) : TNote_On(time, 2, 60, 10) {}
    std::uint8_t byte2() const override { return 127; }
};

TEST(MIDI_Container, notes_and_program_changes_keep_their_bytes_beside_them_however_they_came) {
    TMIDI_Container list;
    // This form passes constructor arguments and lets the list build the event; the later lines
    // hand over a finished one. Both routes must lead to the same kept bytes.
    list.insert_after_equals<TNote_On>(1, 3, 61, 100);
    list.insert_after_equals<TNote_Off>(2, 16, 127);
    list.insert_after_equals<TPatch>(3, 10, 5);
    list.insert_after_equals<TMeta_Text_Event>(4, 1, meta_track_name, "name");
    list.insert_after_equals<TMeta_Event>(5, 1, meta_copyright);
    list.insert_after_equals<TAccented_Note>(6);
    list.insert_after_equals(std::make_unique<TNote_On>(7, 1, 0, 1));
    list.insert_after_equals(std::make_unique<TPatch>(8, 1, 127));
    list.insert_after_equals(std::make_unique<TMeta_Text_Event>(9, 2, meta_instrument_name, "organ"));
    list.insert_after_equals(std::make_unique<TAccented_Note>(10));
    // Bytes are kept for plain TNote_On, TNote_Off and TPatch, by either route. Meta events and
    // the derived note get size 0, so their bytes have to come from the event itself.
    const bool beside[] = {true, true, true, false, false, false, true, true, false, false};
    ASSERT_EQ(list.count(), static_cast<int>(std::size(beside)));
    for (int i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(i);
        const TMIDI_Event& event = *list.event_at(i);
        const TChannel_Bytes bytes = list.channel_bytes(i);
        EXPECT_EQ(bytes.time, event.time());
        if (!beside[i]) {
            EXPECT_EQ(bytes.size, 0);
            continue;
        }
        EXPECT_EQ(bytes.size, event.Size());
        std::string written;
        event.Write_Event(written);
        // A program change has only two bytes, so the third character is cut off by size before
        // comparing.
        std::string kept{static_cast<char>(bytes.status), static_cast<char>(bytes.data1),
                         static_cast<char>(bytes.data2)};
        EXPECT_EQ(kept.substr(0, bytes.size), written);
    }
}

// Clearing rewinds the list's storage instead of freeing it: a piece generated again, larger or
// smaller, over storage that held another must come out as it does in a fresh list.
TEST(MIDI_Container, generating_again_after_clearing_gives_what_a_fresh_list_gives) {
    // Onsets are 2 apart and lengths run from 1 to 3, so some notes overlap: for c = 2 and k = 0
    // the note is {0, 3} while the next starts at 2, which sends the search back.
    auto piece = [](int channels, int notes) {
        std::vector<TChannel_Notes> result;
        for (int c = 1; c <= channels; ++c) {
            TChannel_Notes channel{c, c, {}};
            for (int k = 0; k < notes; ++k)
                channel.notes.push_back({k * 2, k * 2 + 1 + (k + c) % 3});
            result.push_back(channel);
        }
        return result;
    };
    // The large piece fills several storage blocks.
    const std::vector<TChannel_Notes> pieces[] = {piece(3, 50), piece(16, 4000), piece(2, 10),
                                                  piece(16, 4000)};
    // Declared outside the loop so that its storage passes from piece to piece. Each large piece
    // has 16 * (3 + 2 * 4000) + 1 = 128049 events.
    TMIDI_Container reused;
    for (const auto& p : pieces) {
        reused.clear_events();
        generate(reused, p);
        TMIDI_Container fresh;
        generate(fresh, p);
        ASSERT_EQ(describe(reused), describe(fresh));
        EXPECT_EQ(reused.track_count(), fresh.track_count());
        for (int i = 0; i < fresh.count(); ++i) {
            // describe shows neither note nor program numbers, so data1 is compared here along
            // with the kept status.
            ASSERT_EQ(reused.channel_bytes(i).status, fresh.channel_bytes(i).status) << i;
            ASSERT_EQ(reused.event_at(i)->data1(), fresh.event_at(i)->data1()) << i;
        }
    }
}

TEST(MIDI_Container, meter_and_tempo_are_range_checked) {
    TMIDI_Container list;
    // The denominator is given as a power of two, so a new list starts in 4/4: four beats, index
    // 2.
    EXPECT_EQ(list.get_meter().beats, 4);
    EXPECT_EQ(list.get_meter().denominator_index, 2);
    EXPECT_EQ(list.get_tempo(), 256);
    list.set_meter(255, 5);
    list.set_tempo(1024);
    EXPECT_EQ(list.get_meter().beats, 255);
    EXPECT_EQ(list.get_meter().denominator_index, 5);
    EXPECT_EQ(list.get_tempo(), 1024);
    EXPECT_THROW(list.set_meter(0, 2), ERangeError);
    EXPECT_THROW(list.set_meter(4, 6), ERangeError);
    EXPECT_THROW(list.set_tempo(31), ERangeError);
    EXPECT_THROW(list.set_tempo(1025), ERangeError);
    // A refused value must leave the earlier one in place.
    EXPECT_EQ(list.get_tempo(), 1024);
}

} // namespace
