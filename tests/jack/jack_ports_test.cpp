/*
 * Exercises the JACK output port against a real private server, with receivers as destinations.
 * The tests cover choosing a destination by name, destinations and servers that disappear, and the
 * frame at which timed messages arrive. Each test builds its server before its receivers and
 * ports, because they find it through the environment. What happens on the server's side reaches
 * the clients with a delay, hence the waits between an action and its check.
 */
#include "Jack_Test_Server.h"
#include "MIDI_Port.h"
#include "jack/Jack_Ports.h"

#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

namespace {

bool listed(const std::string& name) {
    auto inputs = list_jack_midi_inputs();
    return std::find(inputs.begin(), inputs.end(), name) != inputs.end();
}

// The number is a position in the service's present list, valid only until the next refresh; -1
// means that the name is not listed.
int device_named(TMIDI_Output_Service& service, const std::string& name) {
    for (int i = 0; i < service.device_count(); ++i)
        if (service.product_name(i) == name) return i;
    return -1;
}

// Turns the outcome of a send into text that can be compared: empty for success, otherwise the
// message of the port's error.
std::string send_error(TMIDI_Port& port) {
    try {
        port.send_short(0x90, 60, 100);
    } catch (const EMIDI_Port_Error& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(JackPorts, ListsTheServersInputsAndOpensTheChosenOneByName) {
    TJack_Test_Server server;
    // Registered before the chosen receiver and so listed ahead of it. When it leaves, the chosen
    // one moves down by one number.
    TJack_Receiver leaving("leaving");
    TJack_Receiver chosen("chosen");
    ASSERT_TRUE(chosen.opened());
    TMIDI_Output_Service& service = midi_output_service();
    service.refresh();
    int device = device_named(service, chosen.port_name());
    ASSERT_GE(device, 0);
    auto port = service.create_port(device);

    // Clients come and go after the list was made: the chosen port's number changes.
    leaving.close();
    service.refresh();
    EXPECT_EQ(device_named(service, chosen.port_name()), device - 1);
    // Joins after the last refresh. A port that opened by its old number instead of by name could
    // end up here, which is why this receiver must stay empty.
    TJack_Receiver newcomer("newcomer");

    port->open();
    EXPECT_FALSE(listed("Velutone:midi_out")) << "the program's own port is not a destination";
    port->send_short(0xC0, 12, 0);
    port->send_short(0x90, 60, 100);
    ASSERT_TRUE(chosen.wait_for(2));
    // wait_for returns as soon as two events are there; the extra time lets a surplus third one
    // show up in the size check.
    settle();
    auto got = chosen.received();
    ASSERT_EQ(got.size(), 2u);
    // A program change (0xC0) has a single data byte, so the third argument of send_short must not
    // go out.
    EXPECT_EQ(got[0].size, 2u);
    EXPECT_EQ(got[0].bytes[0], 0xC0);
    EXPECT_EQ(got[0].bytes[1], 12);
    EXPECT_EQ(got[1].size, 3u);
    EXPECT_EQ(got[1].bytes[2], 100);
    EXPECT_TRUE(newcomer.received().empty());
    port->close();
    EXPECT_FALSE(port->is_open());
}

TEST(JackPorts, AMissingOrVanishedDestinationIsAnError) {
    TJack_Test_Server server;
    // Creating a port for an unknown name succeeds; the error is due only at open, which must
    // leave the port closed.
    auto missing = create_jack_port("nobody:in");
    EXPECT_THROW(missing->open(), EMIDI_Port_Error);
    EXPECT_FALSE(missing->is_open());

    TJack_Receiver receiver("leaving");
    auto port = create_jack_port(receiver.port_name());
    port->open();
    // Proves that the connection worked, so the later error can only come from the receiver's
    // leaving.
    EXPECT_EQ(send_error(*port), "");
    receiver.close();
    settle();
    EXPECT_EQ(send_error(*port), "The MIDI output leaving:in has gone away or was disconnected");
    port->close();
}

TEST(JackPorts, AStoppedServerIsReportedAndTheDeadPortClosesQuietly) {
    TJack_Test_Server server;
    TJack_Receiver receiver("listener");
    auto port = create_jack_port(receiver.port_name());
    port->open();
    EXPECT_EQ(send_error(*port), "");
    server.stop();
    settle();
    EXPECT_EQ(send_error(*port), jack_server_gone_text);
    // An exception from closing against the dead server would fail the test here.
    port->close();
    EXPECT_FALSE(port->is_open());
    EXPECT_THROW(port->open(), EMIDI_Port_Error);
    EXPECT_TRUE(list_jack_midi_inputs().empty());

    // The server back again serves the same port object.
    TJack_Test_Server restarted;
    // The second server has put its own name into the environment, so this client reaches the new
    // server and may reuse the name "listener".
    TJack_Receiver back("listener");
    port = create_jack_port(back.port_name());
    port->open();
    port->send_short(0x90, 64, 90);
    EXPECT_TRUE(back.wait_for(1));
    port->close();
}

TEST(JackPorts, EachMessageLeavesAtTheFrameOfItsFiringWhateverThePeriod) {
    // At 48 kHz 256 frames last 5.3 ms, less than the 10 ms between firings, while 1024 last 21.3
    // ms. In the second case several firings share a period and only their offsets within it keep
    // them apart.
    for (int period : {256, 1024}) {
        TJack_Test_Server server(period);
        TJack_Receiver receiver("timed");
        auto port = create_jack_port(receiver.port_name());
        port->open();
        // Ten firings 10 ms apart, handed over all at once ahead of their time.
        const std::int64_t ms = 1000000;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t start = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec + 50 * ms;
        // Firing 100 is due at start and each later one 10 ms after the one before, so firing 109
        // is due at start + 90 ms.
        port->set_firing_clock({start, 100, 10 * ms});
        // Firings 100 to 109 become notes 60 to 69, so the note numbers show whether the order was
        // kept.
        for (int firing = 100; firing < 110; ++firing)
            port->send_at(0x90, static_cast<std::uint8_t>(firing - 40), 100, firing);
        ASSERT_TRUE(receiver.wait_for(10)) << period;
        auto got = receiver.received();
        // The first lands after its time by no more than one period and the timer's margin.
        const double after =
            static_cast<double>(got[0].frame) - static_cast<double>(receiver.frame_at(start));
        // The margin of 48 * 3 = 144 frames is 3 ms, which allows 400 frames for the short period
        // and 1168 for the long one.
        EXPECT_GE(after, 0) << period;
        EXPECT_LE(after, period + 48 * 3) << period;
        for (size_t i = 1; i < got.size(); ++i) {
            EXPECT_EQ(got[i].bytes[1], got[i - 1].bytes[1] + 1) << period;
            // 10 ms at 48 kHz, give or take the rounding of the two times.
            EXPECT_NEAR(static_cast<double>(got[i].frame - got[i - 1].frame), 480.0, 1.0)
                << period << " #" << i;
        }
        port->close();
    }
}
