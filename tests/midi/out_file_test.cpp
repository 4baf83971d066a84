#include "MIDI_Out_File.h"

#include "Smf_Reader.h"

#include "Exceptions.h"
#include "Text_File.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

// Gives upper-case pairs parted by spaces, such as "4D 54", so that a failed comparison can be
// read and byte sequences can be searched for.
std::string hex(const std::string& bytes) {
    std::string out;
    // Room for a space, two digits and the closing zero.
    char buffer[4];
    // unsigned char matters here: a negative char would be widened with its sign and print more
    // than two digits.
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%s%02X", out.empty() ? "" : " ", b);
        out += buffer;
    }
    return out;
}

// Hex bytes of a fixture, ignoring "#" comments and white space.
std::string read_hex_fixture(const std::string& name) {
    TText_Reader reader = TText_Reader::from_file(std::string(MIDI_FIXTURES) + "/" + name);
    std::string bytes;
    while (!reader.eof()) {
        std::string line = reader.read_line();
        // Without a # find gives npos, and substr then keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream in(line);
        std::string pair;
        while (in >> pair)
            bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    }
    return bytes;
}

// A folder of its own for one test. The destructor removes it with all its contents, also when a
// failed ASSERT returns early.
class TTemp_Folder {
  public:
    TTemp_Folder() {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable string, and path_ takes the finished name.
        std::string pattern = (fs::temp_directory_path() / "midi_test_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TTemp_Folder() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Directory order is not fixed, so comparing the result with a list is only reliable for at
    // most one name.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

  private:
    fs::path path_;
};

void open_channel(TMIDI_Container& list, int channel, int program, const char* instrument, const char* name) {
    list.insert_channel_start(channel, program, instrument, name);
}

// The on goes in before the off, so with equal times the on still comes first. Notes that touch
// must be added in time order to get the off of one before the on of the next.
void note(TMIDI_Container& list, int channel, std::int32_t on, std::int32_t off, int key, int velocity) {
    list.insert_after_equals(std::make_unique<TNote_On>(on, channel, key, velocity));
    list.insert_after_equals(std::make_unique<TNote_Off>(off, channel, key));
}

// Call it after the channels are filled: inserting before equal times at 0 then puts the notice in
// front of channel 1's name.
void copyright(TMIDI_Container& list, const char* text) {
    list.insert_before_equals(std::make_unique<TMeta_Text_Event>(0, 1, meta_copyright, text));
}

TEST(MIDI_Out_File, small_piece_matches_the_bytes_worked_out_by_hand) {
    TMIDI_Container list;
    list.set_meter(3, 3);
    list.set_tempo(120);
    open_channel(list, 1, 0, "Piano", "Lead");
    note(list, 1, 0, 4, 60, 96);
    // The long note makes a delta of 200 - 4 = 196, which no longer fits one byte and is written
    // as 81 44.
    note(list, 1, 4, 200, 62, 80);
    open_channel(list, 3, 33, "Bass", "Low");
    note(list, 3, 0, 8, 36, 100);
    copyright(list, "(c)");
    EXPECT_EQ(hex(midi_file_bytes(list)), hex(read_hex_fixture("two_channels.hex")));
}

TEST(MIDI_Out_File, tempo_track_carries_meter_and_microseconds_per_quarter) {
    // Microseconds per quarter are 60000000 divided by the tempo, with the fraction dropped: 256
    // gives 234375, or 03 93 87, and 1024 gives 58593.75, written as 58593, or 00 E4 E1.
    struct {
        int beats, index, tempo;
        const char* bytes;
    } const cases[] = {
        {4, 2, 256, "00 FF 58 04 04 02 18 08 00 FF 51 03 03 93 87 00 FF 2F 00"},
        {7, 0, 32, "00 FF 58 04 07 00 18 08 00 FF 51 03 1C 9C 38 00 FF 2F 00"},
        {255, 5, 1024, "00 FF 58 04 FF 05 18 08 00 FF 51 03 00 E4 E1 00 FF 2F 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tempo);
        TMIDI_Container list;
        list.set_meter(c.beats, c.index);
        list.set_tempo(c.tempo);
        const std::string bytes = midi_file_bytes(list);
        // A list without events still gives the 14-byte file header and one track: 8 bytes of
        // track header and 19 of content, from 8 for the meter, 7 for the tempo and 4 for the end
        // of track.
        ASSERT_EQ(bytes.size(), 14u + 8u + 19u);
        EXPECT_EQ(hex(bytes.substr(14, 8)), "4D 54 72 6B 00 00 00 13");
        EXPECT_EQ(hex(bytes.substr(22)), c.bytes);
    }
}

TEST(MIDI_Out_File, copyright_alone_gives_two_tracks) {
    TMIDI_Container list;
    copyright(list, "(c) 2026");
    const TSmf_File file = TSmf_Reader::parse(midi_file_bytes(list));
    // One tempo track and one for channel 1, which the notice belongs to although there are no
    // notes.
    EXPECT_EQ(file.declared_tracks, 2);
    ASSERT_EQ(file.tracks.size(), 2u);
    ASSERT_EQ(file.tracks[1].size(), 2u);
    EXPECT_EQ(file.tracks[1][0].meta_type, 2);
    EXPECT_EQ(file.tracks[1][0].text, "(c) 2026");
    EXPECT_EQ(file.tracks[1][1].meta_type, 0x2F);
}

TEST(MIDI_Out_File, deltas_follow_the_list_per_channel) {
    TMIDI_Container list;
    open_channel(list, 2, 0, "i", "n"); // three events at 0
    note(list, 2, 0, 4, 60, 1);         // 0, 4
    note(list, 2, 4, 8, 61, 1);         // 4, 8
    note(list, 5, 0, 200, 62, 1);       // another channel between them
    const TSmf_File file = TSmf_Reader::parse(midi_file_bytes(list));
    ASSERT_EQ(file.tracks.size(), 3u);
    std::vector<int> deltas;
    for (const auto& e : file.tracks[1])
        deltas.push_back(e.delta);
    // Each delta counts from the previous event of the same channel: the opening events and first
    // on at 0, then 4, 0, 4 for the times 4, 4, 8, and 0 for the end of track. Channel 5's events
    // in between must not affect it.
    EXPECT_EQ(deltas, (std::vector<int>{0, 0, 0, 0, 4, 0, 4, 0}));
    EXPECT_EQ(file.tracks[2][1].delta, 200);
    // 200 is written as 81 48 right before the note-off
    EXPECT_NE(
        hex(midi_file_bytes(list)).find("4D 54 72 6B 00 00 00 0D 00 94 3E 01 81 48 84 3E 00 00 FF 2F 00"),
        std::string::npos);
}

// The writer takes the bytes of plain notes from the list, but a kind of its own writes its own.
TEST(MIDI_Out_File, an_event_kind_of_its_own_writes_its_own_bytes) {
    // The inherited velocity is 10 but the written byte is 0x7F, so the output shows whether the
    // override was called or the fields were used.
    struct TAccented_Note : TNote_On {
        TAccented_Note() : TNote_On(0, 1, 60, 10) {}
        int Write_Event(std::string& bytes) const override {
            bytes.append("\x90\x3C\x7F", 3);
            return 3;
        }
    };
    TMIDI_Container list;
    list.insert_after_equals<TNote_On>(0, 1, 62, 10);
    list.insert_after_equals<TAccented_Note>();
    list.insert_after_equals(std::make_unique<TAccented_Note>());
    // The track length is 0x10 = 16: three events of 4 bytes with their deltas, and 4 for the end
    // of track. Both accented notes must end in 7F, whether built by the list or handed over.
    EXPECT_NE(hex(midi_file_bytes(list)).find("00 00 00 10 00 90 3E 0A 00 90 3C 7F 00 90 3C 7F 00 FF 2F 00"),
              std::string::npos);
}

TEST(MIDI_Out_File, written_piece_reads_back_as_format_one) {
    TMIDI_Container list;
    list.set_meter(6, 3);
    list.set_tempo(100);
    open_channel(list, 1, 19, "Church Organ", "Melody");
    // Sixteen touching notes with keys 60 to 75. Each ends at the time the next one starts.
    for (int t = 0; t < 64; t += 4)
        note(list, 1, t, t + 4, 60 + t / 4, 90);
    open_channel(list, 10, 0, "", "Drums");
    for (int t = 0; t < 64; t += 2)
        note(list, 10, t, t + 1, 36, 127);
    open_channel(list, 16, 127, "Gunshot", "Last");
    // A note of no length, whose on must still be written before its off.
    note(list, 16, 10, 10, 100, 5);
    copyright(list, "Copyright (c) 2026: someone from somewhere");

    TTemp_Folder folder;
    const std::string path = folder.file("piece.mid");
    TMIDI_Out_File(path).write_midi_file(list);
    const TSmf_File file = TSmf_Reader::parse(read_file_bytes(path));

    EXPECT_EQ(file.format, 1);
    EXPECT_EQ(file.division, 8);
    EXPECT_EQ(file.declared_tracks, 4);
    ASSERT_EQ(file.tracks.size(), 4u);
    const auto& tempo_track = file.tracks[0];
    ASSERT_EQ(tempo_track.size(), 3u);
    EXPECT_EQ(tempo_track[0].text, std::string("\x06\x03\x18\x08", 4));
    const std::string& t = tempo_track[1].text;
    // The casts keep bytes above 127 from turning negative before they are shifted and joined.
    // 60000000 / 100 = 600000 is 09 27 C0, where the last byte would otherwise go wrong.
    EXPECT_EQ((static_cast<unsigned char>(t[0]) << 16) | (static_cast<unsigned char>(t[1]) << 8) |
                  static_cast<unsigned char>(t[2]),
              600000);

    struct {
        int channel, program;
        std::string name, instrument;
        int notes;
    } const expected[] = {
        {1, 19, "Melody", "Church Organ", 16}, {10, 0, "Drums", "", 32}, {16, 127, "Last", "Gunshot", 1}};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        const auto& x = expected[k];
        const auto& track = file.tracks[k + 1];
        SCOPED_TRACE(x.channel);
        std::size_t first = k == 0 ? 1 : 0; // channel 1 starts with the copyright notice
        if (k == 0) {
            EXPECT_EQ(track[0].text, "Copyright (c) 2026: someone from somewhere");
        }
        // Stops the test before the fixed indexes below could run past the end of a short track.
        ASSERT_GT(track.size(), first + 3);
        EXPECT_EQ(track[first].meta_type, 3);
        EXPECT_EQ(track[first].text, x.name);
        EXPECT_EQ(track[first + 1].meta_type, 4);
        EXPECT_EQ(track[first + 1].text, x.instrument);
        EXPECT_EQ(track[first + 2].status, 0xC0 + x.channel - 1);
        EXPECT_EQ(track[first + 2].data, std::vector<int>{x.program});
        // every note-on is closed by a note-off before the next note-on of the same key
        std::map<int, int> sounding;
        int ons = 0;
        for (std::size_t i = first + 3; i < track.size(); ++i) {
            const TSmf_Event& e = track[i];
            if (e.meta_type == 0x2F) break;
            ASSERT_EQ(e.channel(), x.channel);
            if (e.command() == 0x90) {
                // The counter is compared before it changes: an on must find 0 and leaves 1, an
                // off must find 1 and leaves 0. A second on for a sounding key would find 1 and
                // fail.
                EXPECT_EQ(sounding[e.data[0]]++, 0) << "note " << e.data[0] << " at " << e.time;
                ++ons;
            } else {
                ASSERT_EQ(e.command(), 0x80);
                EXPECT_EQ(sounding[e.data[0]]--, 1) << "note " << e.data[0] << " at " << e.time;
            }
        }
        EXPECT_EQ(ons, x.notes);
        for (const auto& [key, n] : sounding)
            EXPECT_EQ(n, 0) << key;
    }
}

TEST(MIDI_Out_File, folder_that_does_not_exist_is_an_input_output_error) {
    TTemp_Folder folder;
    TMIDI_Container list;
    copyright(list, "x");
    EXPECT_THROW(TMIDI_Out_File(folder.file("missing/piece.mid")).write_midi_file(list), EInOutError);
    // The missing folder must not have been created on the way to the error.
    EXPECT_TRUE(folder.entries().empty());
}

// A write that fails halfway (here: the file-size limit) raises EInOutError and leaves the previous
// file as it was, with no temporary file beside it.
TEST(MIDI_Out_File, failed_write_keeps_the_previous_file) {
    TTemp_Folder folder;
    const std::string path = folder.file("piece.mid");
    TMIDI_Container small;
    copyright(small, "old");
    TMIDI_Out_File(path).write_midi_file(small);
    const std::string before = read_file_bytes(path);

    TMIDI_Container large;
    open_channel(large, 1, 0, "i", "n");
    // 2000 notes make 4000 events of 4 bytes each, about 16000 bytes, far above the limit of 1000
    // set below.
    for (int t = 0; t < 2000; ++t)
        note(large, 1, t, t + 1, 60, 1);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the size limit. Ignored, the
    // write returns an error instead, which the code under test can report. It has to be set
    // before the limit.
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Starts from the saved values and lowers only the soft limit, so the process may raise it
    // again afterwards.
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is noted and checked later, so that the limit and signal handler are put back
    // before any expectation runs or any file is read.
    bool raised = false;
    try {
        TMIDI_Out_File(path).write_midi_file(large);
    } catch (const EInOutError&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(read_file_bytes(path), before);
    // One name only: the temporary file of the failed write must be gone as well.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"piece.mid"});
}

} // namespace
