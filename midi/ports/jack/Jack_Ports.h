#pragma once
// JACK MIDI outputs through libjack itself: every MIDI input of the running JACK server (a software
// synthesizer, another program, a hardware port through a bridge) is a device, named by its full JACK
// port name. A port connects to its destination by that name when it opens, and says so when the
// destination or the whole server goes away instead of sending into the void.
#include "MIDI_Port.h"

#include <memory>
#include <string>
#include <vector>

// The MIDI inputs of the running server other than this program's own; empty without a server.
std::vector<std::string> list_jack_midi_inputs();
std::unique_ptr<TMIDI_Port> create_jack_port(std::string destination);

// Keeps an eye on the JACK server for a back end that reaches it through another library (the
// synthesizer's audio output), which hides the server's shutdown from the program.
class TJack_Server_Watch {
public:
    // nullptr when no JACK server runs.
    static std::unique_ptr<TJack_Server_Watch> open();
    virtual ~TJack_Server_Watch() = default;
    // Any thread.
    virtual bool server_gone() const = 0;
    virtual double sample_rate() const = 0;
};

extern const char* const jack_server_gone_text;
