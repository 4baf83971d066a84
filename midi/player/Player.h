#pragma once
// Plays the event list on a MIDI output port in real time: a periodic timer fires once per time unit
// (a thirty-second note) at the current tempo and sends every event that is due. Can copy the stream,
// with clock, start and stop bytes, to a second port for another sequencer.
//
// Everything runs on the UI thread except tick(), which runs on the timer's thread; tick reads the
// event list, the channel flags, loop and sync, writes position and event index, and talks to the UI
// only through post_message.
#include "HiRes_Timer.h"
#include "MIDI_Container.h"
#include "MIDI_Port.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TPlayer {
public:
    static constexpr int max_ports = 25;

    explicit TPlayer(const TMIDI_Container& events);
    ~TPlayer();
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // Creates a port object for each of the first min(n, 25) devices of the output service.
    void set_port_count(int n);
    int port_count() const { return static_cast<int>(ports_.size()); }
    std::string port_name(int i) const;
    // Tries every port; true when at least one opened.
    bool open_ports();
    // Why port i did not open at the last open_ports (empty when it opened).
    std::string open_error(int i) const;
    void close_ports();
    bool port_open(int i) const;
    void select_port(int i);
    int play_port() const { return play_port_; }

    void set_tempo(int tempo);
    int tempo() const { return tempo_; }
    int period() const { return timer_.period(); }
    bool channel_on(int c) const;
    void set_channel_on(int c, bool on);
    bool loop() const { return loop_; }
    void set_loop(bool on) { loop_ = on; }
    void set_sync_port(int i) { sync_port_ = i; }
    int sync_port() const { return sync_port_; }
    bool sync() const { return sync_; }
    void set_sync(bool on);
    bool sync_active() const;

    void start();
    void stop();
    void pause();
    void step();
    void rewind();
    void set_position(int p);
    void all_notes_off();
    void program_change(int c, int program);

    bool running() const { return running_; }
    bool stepping() const { return stepping_; }
    bool timer_stopped() const { return !timer_.enabled(); }
    std::int32_t position() const { return position_; }
    std::int32_t event_index() const { return event_index_; }
    // The last error report of a firing (shown by the UI on msg_player_error).
    std::string last_error() const;

    // Timer thread: one firing. Public for tests that drive the player without the timer.
    void tick();

private:
    TMIDI_Port* port(int i) const;
    void send_on(int i, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void send_at(int i, std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t firing);
    // Switches the timer on and tells the ports when its firings are due.
    void enable_timer();
    void drop_pending();
    // Firing `firing` stops the piece (TTimed_Queue::as_soon_as_possible: the user does, now).
    void stop_at(std::int64_t firing);
    std::int64_t silence_point() const;
    void all_notes_off_at(std::int64_t firing);
    void fire();
    void report_error(const std::exception& error);
    bool last_time_is_zero() const;

    const TMIDI_Container& events_;
    std::vector<std::unique_ptr<TMIDI_Port>> ports_;
    std::vector<std::string> open_errors_;
    int play_port_ = 0;
    THiResTimer timer_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stepping_{false};
    std::atomic<std::int32_t> position_{0};
    std::atomic<std::int32_t> event_index_{0};
    // Counts the firings since construction; the ports place each firing's messages by its number.
    std::atomic<std::int64_t> firing_{0};
    int tempo_ = 256;
    std::atomic<bool> loop_{false};
    std::atomic<bool> sync_{false};
    std::atomic<int> sync_port_{0};
    std::array<std::atomic<bool>, 17> channel_on_;
    std::array<char, 512> error_text_{};
};
