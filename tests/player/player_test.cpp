/*
 * Plays event lists through recording MIDI ports and checks which bytes come out, in which order,
 * and what the user interface is told. Most tests call tick() themselves, one firing per time
 * unit, so the outcome does not depend on the clock. Where start() is needed for the running
 * state, pause() follows to stop the timer while the player stays running. A few tests let the
 * timer thread work and poll with a time limit until it stops.
 */
#include "Player.h"
#include "User_Interface.h"
#include "Window_Messages.h"
#include "recording/Recording_Port.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

struct Sent {
    int status, data1, data2;
    bool operator==(const Sent&) const = default;
};

// Lets GoogleTest print a mismatch as hexadecimal MIDI bytes instead of raw memory.
std::ostream& operator<<(std::ostream& out, const Sent& s) {
    return out << std::hex << "{" << s.status << "," << s.data1 << "," << s.data2 << "}";
}

// A player on two recording ports, driven one firing at a time.
class PlayerTest : public ::testing::Test {
protected:
    // The service and user interface come before the scopes that refer to them, and the player
    // comes last, so it is destroyed while its ports and events still exist.
    TRecording_MIDI_Service service{{"Port A", "Port B"}};
    TMIDI_Service_Scope scope{service};
    TRecording_User_Interface ui;
    TScoped_User_Interface ui_scope{ui};
    TMIDI_Container events;
    TPlayer player{events};

    void SetUp() override {
        // The player must know the number of ports before it opens them. If opening fails, the
        // assertion keeps the test body from running.
        player.set_port_count(service.device_count());
        ASSERT_TRUE(player.open_ports());
    }
    void note_on(int time, int channel, int note) {
        events.insert_after_equals(std::make_unique<TNote_On>(time, channel, note, 100));
    }
    void note_off(int time, int channel, int note) {
        events.insert_after_equals(std::make_unique<TNote_Off>(time, channel, note));
    }
    // Controller 123 is MIDI's all notes off. It is filtered out by default on every channel, the
    // mask removing the channel bits, so that tests can compare just the music; pass false to see
    // it.
    std::vector<Sent> sent(int device = 0, bool skip_notes_off = true) {
        std::vector<Sent> result;
        for (const auto& m : service.port(device).messages()) {
            if (skip_notes_off && (m.status & 0xF0) == 0xB0 && m.data1 == 123) continue;
            result.push_back({m.status, m.data1, m.data2});
        }
        return result;
    }
    int posted(int message) const {
        int count = 0;
        for (const auto& m : ui.posted) count += m.message == message;
        return count;
    }
};

} // namespace

TEST_F(PlayerTest, TempoGivesWholeMillisecondPeriods) {
    struct Case {
        int tempo, period;
    } cases[] = {{256, 29}, {32, 234}, {1024, 7}, {100, 75}};
    // The periods fit 7500 / tempo in milliseconds: 7500 / 256 = 29.3 gives 29 and 7500 / 32 =
    // 234.4 gives 234. The fractions here are all below one half, so rounding and truncating
    // agree.
    for (const auto& c : cases) {
        player.set_tempo(c.tempo);
        EXPECT_EQ(player.period(), c.period) << c.tempo;
    }
}

TEST_F(PlayerTest, FirstEventAtFiveWaitsFiveFirings) {
    note_on(5, 1, 60);
    note_off(9, 1, 60);
    // These firings cover times 0 to 4. The sixth handles time 5, sends the note and moves the
    // position on to 6.
    for (int i = 0; i < 5; ++i) player.tick();
    EXPECT_TRUE(sent().empty());
    player.tick();
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x90, 60, 100}}));
    EXPECT_EQ(player.position(), 6);
}

TEST_F(PlayerTest, LoopPlaysTheStartInTheSameFiring) {
    note_on(0, 1, 60);
    note_on(0, 1, 64);
    note_off(4, 1, 60);
    player.set_loop(true);
    // The fifth firing handles time 4, sends the last event, wraps round and also sends both
    // events of time 0. The position is therefore 1 afterwards, and no end of music is posted.
    for (int i = 0; i < 5; ++i) player.tick();
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x90, 60, 100}, {0x90, 64, 100}, {0x80, 60, 0},
                                          {0x90, 60, 100}, {0x90, 64, 100}}));
    EXPECT_EQ(player.position(), 1);
    EXPECT_EQ(posted(msg_music_ended), 0);
}

TEST_F(PlayerTest, EventsAllAtZeroWithLoopDoNotSpinForever) {
    note_on(0, 1, 60);
    player.set_loop(true);
    player.tick();
    player.tick();
    // One note per firing: after wrapping, the list may not be restarted again within the same
    // firing, or a list without any duration would keep it there forever.
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(PlayerTest, LastEventWithoutLoopStopsAndPostsTheEnd) {
    note_on(0, 1, 60);
    note_off(2, 1, 60);
    player.start();
    // Pausing stops the timer but leaves running() true, so the later change to false comes from
    // reaching the last event.
    player.pause(); // drive the firings by hand
    for (int i = 0; i < 3; ++i) player.tick();
    EXPECT_FALSE(player.running());
    EXPECT_EQ(posted(msg_music_ended), 1);
    // Stop silences every channel on every port.
    int silenced = 0;
    // Status bytes 0xB0 to 0xBF address the sixteen channels. This counts messages, not distinct
    // channels, and allows for more than one round of silencing.
    for (const auto& m : service.port(1).messages()) silenced += m.status >= 0xB0 && m.status <= 0xBF && m.data1 == 123;
    EXPECT_GE(silenced, 16);
}

TEST_F(PlayerTest, MutedChannelSendsNothingAndUnmutingSilencesIt) {
    note_on(0, 2, 60);
    note_off(1, 2, 60);
    note_on(1, 1, 62);
    note_off(5, 1, 62);
    player.start();
    player.pause();
    player.set_channel_on(2, false);
    player.tick();
    player.tick();
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x90, 62, 100}}));
    // Clearing the log leaves only what unmuting sends. In 0xB1 the low digit is the channel less
    // one, so it means channel 2.
    service.port(0).clear();
    player.set_channel_on(2, true);
    EXPECT_EQ(sent(0, false), (std::vector<Sent>{{0xB1, 123, 0}}));
}

TEST_F(PlayerTest, MetaEventsAreNeverSent) {
    events.insert_channel_start(1, 5, "Piano", "Melody");
    note_on(0, 1, 60);
    note_off(1, 1, 60);
    player.tick();
    // Of the channel start only the program change reaches the port; the names stay inside the
    // program. The single firing nevertheless posts four song positions, so posts do not
    // correspond to sent messages.
    EXPECT_EQ(sent(), (std::vector<Sent>{{0xC0, 5, 0}, {0x90, 60, 100}}));
    EXPECT_EQ(posted(msg_song_position), 4);
}

TEST_F(PlayerTest, SyncPortGetsClockAndACopy) {
    note_on(0, 1, 60);
    note_off(3, 1, 60);
    player.set_sync_port(1);
    player.set_sync(true);
    player.start();
    player.pause();
    player.tick();
    // 0xFA is MIDI start and 0xF8 the timing clock. Each firing sends three clocks ahead of its
    // notes; at MIDI's 24 clocks per quarter note, a quarter lasts eight firings, which agrees
    // with a period of 60000 / 8 / tempo.
    EXPECT_EQ(sent(1), (std::vector<Sent>{{0xFA, 0, 0}, {0xF8, 0, 0}, {0xF8, 0, 0}, {0xF8, 0, 0}, {0x90, 60, 100}}));
    player.set_sync(false);
    // Switching sync off ends with 0xFC, MIDI stop, so the synchronised device does not run on.
    EXPECT_EQ(sent(1).back(), (Sent{0xFC, 0, 0}));
}

TEST_F(PlayerTest, SyncOnABusyPortIsReported) {
    // Ports are already open from SetUp, so they are closed and opened again for the busy state to
    // take effect.
    player.close_ports();
    service.port(1).set_busy(true);
    player.open_ports();
    note_on(0, 1, 60);
    player.set_sync_port(1);
    player.start();
    player.pause();
    player.set_sync(true);
    // Choosing the port, starting and switching sync on produce one report in total. The assertion
    // also guards the index below.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "The MIDI output port: Port B is in use by anbother program. Free it or select "
                              "another MIDI output port via View|Preferences.");
}

TEST_F(PlayerTest, StepsStopAfterTheFiringThatSends) {
    note_on(0, 1, 60);
    note_off(8, 1, 60);
    player.start();
    player.pause();
    player.rewind();
    player.step();
    // The step runs on the timer thread, so the test polls, for about a second at most, instead of
    // assuming when it has finished.
    for (int i = 0; i < 200 && !player.timer_stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(player.timer_stopped());
    EXPECT_EQ(player.position(), 1);
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x90, 60, 100}}));
    // The second step has to pass times 1 to 8 before it sends. At tempo 1024 the period is 7 ms,
    // so this takes about 56 ms. The note-off is the last event, hence the wait for running() to
    // become false.
    player.set_tempo(1024);
    player.step();
    for (int i = 0; i < 400 && player.running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(player.running());
    EXPECT_EQ(sent(), (std::vector<Sent>{{0x90, 60, 100}, {0x80, 60, 0}}));
}

TEST_F(PlayerTest, SetPositionSpreadsEventsEvenly) {
    for (int t = 0; t < 10; ++t) note_on(t * 10, 1, 60 + t);
    // The event is found by proportion, not by searching the times, and the position then takes
    // that event's own time, 50, rather than the 45 asked for.
    player.set_position(45); // 45 / 90 * 10 = 5
    EXPECT_EQ(player.event_index(), 5);
    EXPECT_EQ(player.position(), 50);
    player.set_position(95); // beyond the last event: paused
    EXPECT_TRUE(player.timer_stopped());
}

TEST_F(PlayerTest, SetPositionWithEveryEventAtZeroGoesToTheStart) {
    note_on(0, 1, 60);
    // The last event's time is the divisor of that proportion; when it is 0 the player goes to the
    // first event instead.
    player.set_position(10);
    EXPECT_EQ(player.event_index(), 0);
    EXPECT_EQ(player.position(), 0);
}

TEST_F(PlayerTest, SendErrorStopsTheTimerWithTheReport) {
    note_on(0, 1, 60);
    service.port(0).set_fail_sends(true);
    player.start();
    for (int i = 0; i < 200 && !player.timer_stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(player.timer_stopped());
    // A failed send stops only the timer; the player still counts as running. The error text is
    // kept for last_error() and the window is told by one posted message.
    EXPECT_TRUE(player.running());
    EXPECT_EQ(player.last_error(),
              "Error EMIDI_Port_Error encountered. Sorry, the music cannot be played. The error was: Sending "
              "failed on Port A");
    EXPECT_EQ(posted(msg_player_error), 1);
}

// Closed devices hear the emergency stop too, opened for the moment, unless closing one silences it.
TEST_F(PlayerTest, AllNotesOffReachesClosedPortsThatMayStillSound) {
    player.close_ports();
    service.port(1).set_silent_when_closed();
    // SetUp has already opened both ports, so the counts are compared with these starting values
    // rather than with zero.
    const int opened_a = service.port(0).open_count(), opened_b = service.port(1).open_count();
    player.all_notes_off();
    EXPECT_EQ(service.port(0).open_count(), opened_a + 1);
    EXPECT_FALSE(service.port(0).is_open());
    // One message for each of the sixteen channels.
    EXPECT_EQ(service.port(0).messages().size(), 16u);
    EXPECT_EQ(service.port(1).open_count(), opened_b);
    EXPECT_TRUE(service.port(1).messages().empty());
}

TEST_F(PlayerTest, ProgramChangeOnlyWhileRunning) {
    player.program_change(3, 40);
    EXPECT_TRUE(sent().empty());
    // The note lies far enough ahead that it is not due in the short time between start and pause,
    // leaving the program change as the only message.
    note_on(100, 1, 60);
    player.start();
    player.program_change(3, 40);
    player.pause();
    EXPECT_EQ(sent(), (std::vector<Sent>{{0xC2, 40, 0}}));
}

TEST_F(PlayerTest, PlaysAListLongerThanSixteenBitIndexes) {
    // Two events per time unit: the event indexes pass 32767.
    const int pairs = 20000;
    for (int i = 0; i < pairs; ++i) {
        note_on(i, 1, 40 + i % 40);
        note_off(i, 1, 40 + i % 40);
    }
    player.start();
    player.pause();
    // Each firing sends the note-on and note-off of one time unit, so 20000 firings send all 40000
    // events.
    for (int i = 0; i < pairs && player.running(); ++i) player.tick();
    EXPECT_FALSE(player.running());
    EXPECT_EQ(player.last_error(), "");
    std::vector<Sent> played = sent();
    ASSERT_EQ(played.size(), 2u * pairs);
    // Even places hold the note-ons. Place 34000 is beyond 32767, and 17000 % 40 = 0 makes its
    // note 40.
    EXPECT_EQ(played[2 * 17000], (Sent{0x90, 40 + 17000 % 40, 100}));
    EXPECT_EQ(played.back(), (Sent{0x80, 40 + (pairs - 1) % 40, 0}));
    EXPECT_EQ(posted(msg_music_ended), 1);
}
