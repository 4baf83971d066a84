/*
 * Plays an event list by timer firings: each one reaches tick() through fire(), takes the next
 * firing number, sends the events whose time has come and moves event_index_ and position_
 * forward. The transport methods share that state with the timer's thread through atomics, and
 * pause, stop_at and set_position switch the timer off before they silence the ports or move the
 * position, so that no firing adds notes behind them. The timer is switched on through
 * enable_timer(), because ports with their own clock need the time of the new run's first firing
 * to place messages by number.
 */
#include "Player.h"

#include "User_Interface.h"
#include "Window_Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint8_t midi_clock = 0xF8;
constexpr std::uint8_t midi_start = 0xFA;
constexpr std::uint8_t midi_stop = 0xFC;
constexpr std::uint8_t controller = 0xB0;
constexpr std::uint8_t all_notes_off_controller = 123;
constexpr std::uint8_t meta_status = 0xFF;

} // namespace

TPlayer::TPlayer(const TMIDI_Container& events) : events_(events) {
    for (auto& flag : channel_on_) flag = true;
    timer_.set_period(32);
    timer_.set_on_timer([this] { fire(); });
}

TPlayer::~TPlayer() {
    // Both steps end with the timer off before any member is destroyed, since its handler calls
    // back into this object.
    if (running_) stop();
    timer_.set_enabled(false);
}

void TPlayer::set_port_count(int n) {
    // A device listed again keeps its port object: the synthesizer's SoundFont stays loaded.
    std::vector<std::unique_ptr<TMIDI_Port>> previous = std::move(ports_);
    ports_.clear();
    open_errors_.clear();
    play_port_ = 0;
    auto& service = midi_output_service();
    int count = std::min(n, max_ports);
    for (int i = 0; i < count; ++i) {
        std::string name = service.product_name(i);
        // Entries already taken over are null and are skipped, so two devices with the same name
        // get two different port objects. A port that is still open is not reused.
        auto same = std::find_if(previous.begin(), previous.end(),
                                 [&](const auto& p) { return p && !p->is_open() && p->product_name() == name; });
        ports_.push_back(same != previous.end() ? std::move(*same) : service.create_port(i));
    }
    // Kept as long as ports_, because open_ports and open_error index it with a port number
    // checked only against ports_.
    open_errors_.resize(ports_.size());
}

std::string TPlayer::port_name(int i) const {
    TMIDI_Port* p = port(i);
    return p ? p->product_name() : std::string();
}

TMIDI_Port* TPlayer::port(int i) const {
    return i >= 0 && i < static_cast<int>(ports_.size()) ? ports_[static_cast<size_t>(i)].get() : nullptr;
}

bool TPlayer::open_ports() {
    bool any = false;
    for (size_t i = 0; i < ports_.size(); ++i) {
        open_errors_[i].clear();
        try {
            ports_[i]->open();
        } catch (const std::exception& error) {
            // A device held by another program is unavailable; whoever chose it hears why.
            open_errors_[i] = error.what();
        }
        // Asked of the port itself, so one that was already open counts even when open() raised an
        // error.
        any = any || ports_[i]->is_open();
    }
    return any;
}

std::string TPlayer::open_error(int i) const {
    return port(i) ? open_errors_[static_cast<size_t>(i)] : std::string();
}

void TPlayer::close_ports() {
    for (auto& p : ports_) {
        if (!p->is_open()) continue;
        try {
            p->close();
        } catch (const std::exception& error) {
            show_message("Error while closing MIDI output. The error was: " + std::string(error.what()));
        }
    }
}

bool TPlayer::port_open(int i) const {
    TMIDI_Port* p = port(i);
    return p && p->is_open();
}

void TPlayer::select_port(int i) {
    if (port_open(i)) play_port_ = i;
}

void TPlayer::send_on(int i, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (TMIDI_Port* p = port(i)) p->send_short(status, data1, data2);
}

void TPlayer::send_at(int i, std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t firing) {
    if (TMIDI_Port* p = port(i)) p->send_at(status, data1, data2, firing);
}

void TPlayer::enable_timer() {
    timer_.set_enabled(true);
    // The deadline belongs to the run just switched on, so the clock can only be built after that.
    // The period goes from milliseconds to nanoseconds: 29 ms becomes 29000000.
    const TFiring_Clock clock{timer_.first_deadline_ns(), firing_.load(),
                              static_cast<std::int64_t>(timer_.period()) * 1000000};
    for (auto& p : ports_)
        if (p->is_open()) p->set_firing_clock(clock);
}

void TPlayer::drop_pending() {
    for (auto& p : ports_)
        if (p->is_open()) p->drop_pending();
}

void TPlayer::set_tempo(int tempo) {
    tempo_ = tempo;
    bool was_running = timer_.enabled();
    if (was_running) timer_.set_enabled(false);
    // A time unit is an eighth of a quarter note. At tempo 256 that is 60000 / 2048 = 29.3, so the
    // timer gets 29 ms; whole milliseconds are the finest step.
    timer_.set_period(static_cast<int>(std::nearbyint(60000.0 / (tempo * 8.0))));
    if (was_running) enable_timer();
}

bool TPlayer::channel_on(int c) const { return c >= 1 && c <= 16 && channel_on_[static_cast<size_t>(c)]; }

void TPlayer::set_channel_on(int c, bool on) {
    if (c < 1 || c > 16) return;
    bool was_on = channel_on_[static_cast<size_t>(c)].exchange(on);
    if (on && !was_on && running_ && port_open(play_port_))
        send_on(play_port_, static_cast<std::uint8_t>(controller + c - 1), all_notes_off_controller, 0);
}

void TPlayer::set_sync(bool on) {
    sync_ = on;
    if (!port(sync_port_)) sync_port_ = 0;
    if (!running_) return;
    if (on && port_open(sync_port_)) {
        bool was_running = timer_.enabled();
        // With the timer off, no firing can put clock bytes between the start bytes.
        timer_.set_enabled(false);
        send_on(sync_port_, midi_start, 0, 0);
        send_on(sync_port_, midi_start, 0, 0);
        if (was_running) enable_timer();
    } else if (on) {
        show_message("The MIDI output port: " + port_name(sync_port_) + " is in use by anbother program. " +
                     "Free it or select another MIDI output port " + "via View|Preferences.");
    } else if (port_open(sync_port_)) {
        send_on(sync_port_, midi_stop, 0, 0);
    }
}

bool TPlayer::sync_active() const { return sync_ && port_open(sync_port_); }

void TPlayer::start() {
    running_ = true;
    stepping_ = false;
    // Sent before the timer runs, so that the start byte goes out ahead of the first firing's
    // clock bytes.
    if (sync_active()) send_on(sync_port_, midi_start, 0, 0);
    enable_timer();
}

// While the music plays, Stop and Pause cut it now and drop what waits for its time; once the timer
// is off (the end of the piece, a step) the notes on their way sound to their end and the silence
// follows them.
std::int64_t TPlayer::silence_point() const {
    // tick() takes its number with a post-increment, so firing_ - 1 is the last firing played.
    // After firing 99 the counter holds 100 and the silence is given number 99, behind that
    // firing's notes.
    return timer_.enabled() ? TTimed_Queue::as_soon_as_possible : firing_.load() - 1;
}

void TPlayer::stop() { stop_at(silence_point()); }

void TPlayer::stop_at(std::int64_t firing) {
    // When tick() gets here on the timer's own thread, this does not wait for the firing in
    // progress, which would be waiting for itself.
    timer_.set_enabled(false);
    if (firing == TTimed_Queue::as_soon_as_possible) drop_pending();
    all_notes_off_at(firing);
    running_ = false;
    if (sync_active()) send_at(sync_port_, midi_stop, 0, 0, firing);
    post_message(msg_music_ended);
}

void TPlayer::pause() {
    // Read before the timer goes off: afterwards silence_point() would answer with the last firing
    // instead of as_soon_as_possible.
    const std::int64_t firing = silence_point();
    timer_.set_enabled(false);
    if (firing == TTimed_Queue::as_soon_as_possible) drop_pending();
    all_notes_off_at(firing);
}

void TPlayer::step() {
    // The timer keeps running through time units without events; tick() switches it off after the
    // first firing that handled one.
    stepping_ = true;
    enable_timer();
}

void TPlayer::rewind() {
    position_ = 0;
    event_index_ = 0;
}

void TPlayer::set_position(int p) {
    bool was_running = timer_.enabled();
    timer_.set_enabled(false);
    int n = events_.count();
    std::int32_t last = events_.last_time();
    // With every event at time 0 there is nothing to spread over: go to the start.
    long index = last <= 0 ? 0 : std::lrint(static_cast<double>(p) / last * n);
    // p is only a proportion of the piece: with 50 events, a last time of 200 and p = 100, the
    // index is 25. The position is then taken from that event rather than from p, so that index
    // and position agree and the next firing plays it at once.
    if (const TMIDI_Event* e = events_.event_at(static_cast<int>(index))) {
        event_index_ = static_cast<std::int32_t>(index);
        position_ = e->time();
        if (was_running) enable_timer();
    } else {
        event_index_ = static_cast<std::int32_t>(index);
        // The timer is already off here, so pause() puts the silence after the last firing and
        // leaves queued notes to sound.
        pause();
    }
}

void TPlayer::all_notes_off() {
    drop_pending();
    all_notes_off_at(TTimed_Queue::as_soon_as_possible);
}

void TPlayer::all_notes_off_at(std::int64_t firing) {
    for (auto& p : ports_) {
        // A closed port is opened just for these messages. They go out as soon as possible,
        // because enable_timer gives the firing clock only to ports that are open.
        bool was_closed = !p->is_open();
        if (was_closed && !p->may_sound_while_closed()) continue;
        try {
            if (was_closed) p->open();
            for (int channel = 0; channel < 16; ++channel)
                p->send_at(static_cast<std::uint8_t>(controller + channel), all_notes_off_controller, 0,
                           was_closed ? TTimed_Queue::as_soon_as_possible : firing);
        } catch (const std::exception&) {
            // One port's trouble must not keep the others sounding.
        }
        // A try of its own, so that a port opened above is closed again even when sending to it
        // failed.
        try {
            if (was_closed && p->is_open()) p->close();
        } catch (const std::exception&) {
        }
    }
}

void TPlayer::program_change(int c, int program) {
    if (!running_ || c < 1 || c > 16) return;
    // Channels count from 1 here and from 0 in the status byte: channel 10 gives 0xC9.
    send_on(play_port_, static_cast<std::uint8_t>(0xC0 + c - 1), static_cast<std::uint8_t>(program), 0);
}

void TPlayer::fire() {
    // An exception that left the timer's thread would end the process, so it becomes a message to
    // the UI.
    try {
        tick();
    } catch (const std::exception& error) {
        report_error(error);
    }
}

void TPlayer::report_error(const std::exception& error) {
    timer_.set_enabled(false);
    // Longer text is cut to fit the fixed buffer, still terminated. It is complete before the
    // message is posted, so the UI finds it when it calls last_error().
    std::snprintf(error_text_.data(), error_text_.size(),
                  "Error %s encountered. Sorry, the music cannot be played. The error was: %s",
                  error_class_name(error).c_str(), error.what());
    post_message(msg_player_error);
}

bool TPlayer::last_time_is_zero() const { return events_.last_time() <= 0; }

std::string TPlayer::last_error() const { return error_text_.data(); }

void TPlayer::tick() {
    const std::int64_t firing = firing_++;
    const int n = events_.count();
    std::int32_t index = event_index_;
    const TMIDI_Event* e = events_.event_at(index);
    // Reached with an empty list, or when set_position left the index behind the last event.
    if (index >= n || !e) {
        stop_at(firing);
        return;
    }
    const bool sync_on = sync_active();
    // MIDI clock runs at 24 bytes per quarter note and a quarter note has 8 firings, hence 3 for
    // each.
    if (sync_on)
        for (int k = 0; k < 3; ++k) send_at(sync_port_, midi_clock, 0, 0, firing);
    std::int32_t position = position_;
    bool handled = false, wrapped = false;
    while (e->time() <= position && index < n) {
        std::int32_t t = e->time();
        std::uint8_t status = e->status_byte();
        // A meta event exists only in files; on the wire 0xFF means system reset. Skipped events
        // still advance the index and count as handled.
        if (channel_on(e->channel()) && status != meta_status) {
            send_at(play_port_, status, e->byte1(), e->byte2(), firing);
            if (sync_on) send_at(sync_port_, status, e->byte1(), e->byte2(), firing);
        }
        handled = true;
        // Always names the next event to play, so the posted index is one past the event just
        // handled while t is that event's time.
        event_index_ = ++index;
        e = events_.event_at(index);
        if (!e) {
            if (!loop_) {
                stop_at(firing);
                return;
            }
            rewind();
            index = 0;
            post_message(msg_song_position, index, t);
            // A list whose events all lie at time 0 would wrap forever inside one firing: the start
            // is played again by the next firing instead.
            if (wrapped || last_time_is_zero()) {
                position_ = 0;
                if (stepping_) timer_.set_enabled(false);
                return;
            }
            // The start follows in the same firing as the last event: the loop goes on at position
            // 0, plays the events at time 0 and leaves position_ at 1 for the next firing.
            wrapped = true;
            position = 0;
            e = events_.event_at(0);
            continue;
        }
        post_message(msg_song_position, index, t);
    }
    position_ = position + 1;
    if (stepping_ && handled) timer_.set_enabled(false);
}
