/*
 * Tests the MIDI output services through their common interface: the recording one, which keeps
 * what is sent for inspection, and the system one, which may offer the synthesizer. In both, a
 * port is created from a device index and must be opened before it can send.
 */
#include "MIDI_Port.h"
#include "recording/Recording_Port.h"
#include "synth/Synth_Port.h"

#include <gtest/gtest.h>

TEST(RecordingPort, KeepsMessagesAndRefusesWhenBusyOrClosed) {
    TRecording_MIDI_Service service({"One", "Two"});
    EXPECT_EQ(service.device_count(), 2);
    EXPECT_EQ(service.product_name(1), "Two");
    EXPECT_THROW(service.product_name(2), EMIDI_Port_Error);
    auto port = service.create_port(0);
    // The port exists but is not open yet, so this message is refused and must not be among the
    // two counted below.
    EXPECT_THROW(port->send_short(0x90, 60, 100), EMIDI_Port_Error);
    port->open();
    port->send_short(0x90, 60, 100);
    port->send_short(0x80, 60, 0);
    // The messages are read through the service, by device index, and not from the port that sent
    // them.
    auto sent = service.port(0).messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].status, 0x80);
    EXPECT_EQ(sent[0].data2, 100);
    service.port(1).set_busy(true);
    EXPECT_THROW(service.create_port(1)->open(), EMIDI_Port_Error);
}

TEST(SystemService, SynthesizerComesFirstWhenASoundFontIsInstalled) {
    auto& service = midi_output_service();
    if (find_soundfont().empty()) GTEST_SKIP() << "no SoundFont installed";
    ASSERT_GE(service.device_count(), 1);
    EXPECT_EQ(service.product_name(0), "Velutone synthesizer");
    auto synth = service.create_port(0);
    // Without a sound device the open fails with a message instead of pretending to play.
    try {
        synth->open();
        EXPECT_TRUE(synth->is_open());
        synth->send_short(0xC0, 5, 0);
        synth->close();
    } catch (const EMIDI_Port_Error& error) {
        EXPECT_FALSE(synth->is_open());
        // A failed open is accepted only if the port stays closed and the message names the audio
        // output.
        EXPECT_NE(std::string(error.what()).find("audio output"), std::string::npos);
    }
}
