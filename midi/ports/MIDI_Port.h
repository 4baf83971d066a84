#pragma once
// One MIDI output device: the player keeps one per device, opens them for playing, sends three-byte
// messages and closes them again. Back ends live in the folders beside this file (RtMidi, the built-in
// synthesizer, the recording port of the tests); only they include their libraries' headers.
#include "Exceptions.h"
#include "Timed_Queue.h"

#include <cstdint>
#include <memory>
#include <string>

VELUTONE_EXCEPTION(EMIDI_Port_Error, Exception);

class TMIDI_Port {
public:
    TMIDI_Port() = default;
    virtual ~TMIDI_Port() = default;
    TMIDI_Port(const TMIDI_Port&) = delete;
    TMIDI_Port& operator=(const TMIDI_Port&) = delete;

    virtual std::string product_name() const = 0;
    // Raises EMIDI_Port_Error with the system's text, for instance when another program holds the device.
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    // Whether notes may still sound on the device while the port is closed, as on an external
    // instrument that keeps what it was told; all notes off opens such a port for the moment.
    virtual bool may_sound_while_closed() const { return true; }
    // Timer thread: one short message; must neither block on the UI nor allocate.
    virtual void send_short(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;

    // Ports with a sample clock of their own (the synthesizer, JACK) take each message of a firing
    // with the firing's number and put it at the frame of the firing's time, a constant latency later,
    // so that where a note lands no longer depends on the audio period; the others send it now.
    // UI thread, whenever the timer is switched on: when each firing is due.
    virtual void set_firing_clock(const TFiring_Clock&) {}
    // Timer thread.
    virtual void send_at(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int64_t /*firing*/) {
        send_short(status, data1, data2);
    }
    // UI thread: what waits for its time is dropped (pause and stop, before all notes off).
    virtual void drop_pending() {}
};

// The system's output devices, numbered from 0 (the "probe" that counts and names them).
class TMIDI_Output_Service {
public:
    virtual ~TMIDI_Output_Service() = default;
    // UI thread: lists the devices again, for ports that came or went since. Numbers may then name
    // other devices; port objects made before keep their own device.
    virtual void refresh() {}
    virtual int device_count() = 0;
    virtual std::string product_name(int device) = 0;
    // A closed port object for the device; EMIDI_Port_Error for a device number out of range.
    virtual std::unique_ptr<TMIDI_Port> create_port(int device) = 0;
};

// The service the program plays on: the built-in synthesizer first (when a SoundFont is found), then
// the ALSA sequencer's outputs, the JACK server's MIDI inputs, and a virtual port other programs can
// connect to.
TMIDI_Output_Service& midi_output_service();
// Replaces the process-wide service (tests install a recording one); nullptr restores the system's.
TMIDI_Output_Service* install_midi_output_service(TMIDI_Output_Service* service);

class TMIDI_Service_Scope {
public:
    explicit TMIDI_Service_Scope(TMIDI_Output_Service& service)
        : previous_(install_midi_output_service(&service)) {}
    ~TMIDI_Service_Scope() { install_midi_output_service(previous_); }
    TMIDI_Service_Scope(const TMIDI_Service_Scope&) = delete;
    TMIDI_Service_Scope& operator=(const TMIDI_Service_Scope&) = delete;

private:
    TMIDI_Output_Service* previous_;
};
