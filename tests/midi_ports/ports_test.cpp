#include "MIDI_Port.h"
#include "Text_File.h"
#include "recording/Recording_Port.h"
#include "synth/Synth_Port.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

TEST(RecordingPort, KeepsMessagesAndRefusesWhenBusyOrClosed) {
    TRecording_MIDI_Service service({"One", "Two"});
    EXPECT_EQ(service.device_count(), 2);
    EXPECT_EQ(service.product_name(1), "Two");
    EXPECT_THROW(service.product_name(2), EMIDI_Port_Error);
    auto port = service.create_port(0);
    EXPECT_THROW(port->send_short(0x90, 60, 100), EMIDI_Port_Error);
    port->open();
    port->send_short(0x90, 60, 100);
    port->send_short(0x80, 60, 0);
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
        EXPECT_NE(std::string(error.what()).find("audio output"), std::string::npos);
    }
}

TEST(SynthRender, WritesAWavFileWithSound) {
    std::string soundfont = find_soundfont();
    if (soundfont.empty()) GTEST_SKIP() << "no SoundFont installed";
    std::string path = (std::filesystem::temp_directory_path() / "velutone_render_test.wav").string();
    std::vector<TTimed_Message> piece = {{0, 0xC0, 0, 0}, {0, 0x90, 60, 100}, {8, 0x80, 60, 0}};
    render_wav(piece, 29, soundfont, path, 22050);
    std::string bytes = read_file_bytes(path);
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    // 8 units of 29 ms plus two seconds of release, stereo 16-bit.
    std::uint32_t frames = (8 * 29 * 22050 / 1000) + 2 * 22050;
    EXPECT_EQ(bytes.size(), 44u + frames * 4);
    std::uint32_t data_size;
    std::memcpy(&data_size, bytes.data() + 40, 4);
    EXPECT_EQ(data_size, frames * 4);
    int peak = 0, sounding = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        if (sample != 0) ++sounding;
    }
    EXPECT_GT(peak, 1000) << "the note must be audible";
    EXPECT_GT(sounding, 22050 / 4) << "and last for a while";
    std::filesystem::remove(path);
    EXPECT_THROW(render_wav(piece, 29, "/nonexistent.sf2", path), EMIDI_Port_Error);
}
