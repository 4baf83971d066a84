#pragma once
// A port that keeps every message with the moment it was sent, for tests of the player and the
// transport. Its storage is reserved up front so that sending from the timer thread never allocates.
#include "MIDI_Port.h"

#include <atomic>
#include <chrono>
#include <vector>

struct TRecorded_Message {
    std::chrono::steady_clock::time_point when;
    std::uint8_t status, data1, data2;
};

class TRecording_Port : public TMIDI_Port {
public:
    explicit TRecording_Port(std::string name, size_t capacity = 1 << 16);
    std::string product_name() const override { return name_; }
    void open() override;
    void close() override;
    bool is_open() const override { return open_; }
    bool may_sound_while_closed() const override { return sounds_while_closed_; }
    void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;

    // Another program holds the device: open fails.
    void set_busy(bool busy) { busy_ = busy; }
    void set_fail_sends(bool fail) { fail_sends_ = fail; }
    // A device that falls silent when it is closed, as the built-in synthesizer does.
    void set_silent_when_closed() { sounds_while_closed_ = false; }
    // Messages sent so far (read when the timer is off).
    std::vector<TRecorded_Message> messages() const;
    void clear() { count_ = 0; }
    int open_count() const { return open_count_; }

private:
    std::string name_;
    std::vector<TRecorded_Message> storage_;
    std::atomic<size_t> count_{0};
    std::atomic<bool> open_{false};
    bool busy_ = false;
    bool sounds_while_closed_ = true;
    std::atomic<bool> fail_sends_{false};
    int open_count_ = 0;
};

// A service of recording ports; the ports stay owned by the service so that tests can look at them
// after the player has dropped its port objects.
class TRecording_MIDI_Service : public TMIDI_Output_Service {
public:
    explicit TRecording_MIDI_Service(std::vector<std::string> names);
    int device_count() override { return static_cast<int>(ports_.size()); }
    std::string product_name(int device) override;
    std::unique_ptr<TMIDI_Port> create_port(int device) override;
    TRecording_Port& port(int device) { return *ports_.at(static_cast<size_t>(device)); }
    // Devices that come and go while the program runs; the numbers of the others move. A removed
    // device's port stays alive for the port objects made before.
    void add_port(int position, std::string name);
    void remove_port(int device);

private:
    std::vector<std::unique_ptr<TRecording_Port>> ports_;
    std::vector<std::unique_ptr<TRecording_Port>> removed_;
};
