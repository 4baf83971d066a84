// The whole road from vectors to the bytes of a MIDI file: what a player of the file hears first on
// each track.
#include "Literal_Vector.h"
#include "MIDI_Composition.h"
#include "MIDI_Container.h"
#include "MIDI_Out_File.h"
#include "Musical_Scale.h"
#include "Scale_Container.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One track event as a listener sees it: its status (0xFF for meta events) and first data byte.
struct TTrack_Event {
    // Counted from the start of the track: the sum of the distances stored before each event up to
    // this one.
    std::uint32_t time;
    int status;
    int first;
};

class TFile_Reader {
  public:
    explicit TFile_Reader(std::string bytes) : bytes_(std::move(bytes)) {}

    // The track chunks after the header, each decoded into its events.
    std::vector<std::vector<TTrack_Event>> tracks() {
        std::vector<std::vector<TTrack_Event>> result;
        EXPECT_EQ(bytes_.substr(0, 4), "MThd");
        // The header is a four-byte tag, a four-byte length and as many bytes as that length says.
        // Using the stored length puts at_ on the first track chunk.
        at_ = 8 + number(4, 4);
        while (at_ < bytes_.size()) {
            EXPECT_EQ(bytes_.substr(at_, 4), "MTrk");
            size_t end = at_ + 8 + number(at_ + 4, 4);
            at_ += 8;
            std::vector<TTrack_Event> track;
            std::uint32_t time = 0;
            while (at_ < end) {
                time += varlen();
                int status = byte();
                int first = byte();
                if (status == 0xFF) {
                    // A meta event holds its type, a length and the data. Since C++17 the right
                    // side of += is evaluated first, so at_ already stands behind the length bytes
                    // when the length is added to it.
                    at_ += varlen();
                } else if ((status & 0xF0) != 0xC0) {
                    // The other events met here have a second data byte to skip. A program change
                    // (0xC0) has just the one already read into first.
                    ++at_;
                }
                track.push_back({time, status, first});
            }
            result.push_back(track);
        }
        return result;
    }

  private:
    // Reads a big-endian number without moving at_. The cast to an unsigned byte matters where
    // char is signed: 0x80 and above would otherwise spread ones over the higher bits.
    std::uint32_t number(size_t from, int length) const {
        std::uint32_t value = 0;
        for (int k = 0; k < length; ++k)
            value = value << 8 | static_cast<std::uint8_t>(bytes_.at(from + k));
        return value;
    }
    int byte() { return static_cast<std::uint8_t>(bytes_.at(at_++)); }
    // Each byte gives seven bits, highest first, and a set top bit says that another byte follows.
    // The bytes 0x81 0x48 give 1 * 128 + 72 = 200.
    std::uint32_t varlen() {
        std::uint32_t value = 0;
        int b;
        do {
            b = byte();
            value = value << 7 | (b & 0x7F);
        } while (b & 0x80);
        return value;
    }

    std::string bytes_;
    size_t at_ = 0;
};

TEST(Piece_To_File, EveryTrackNamesItselfAndSetsItsProgramBeforeTheFirstNote) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TMusical_Scale major("Major", major_scale_definition);
    TLiteral_Vector melody("melody", series(10)), bass("bass", {0, 3, 1});
    TMIDI_Composition piece;
    piece.set_scale(&major);
    piece.channel(1).set_vector(aspect_notes, &melody);
    piece.channel(1).set_patch(40);
    piece.channel(4).set_vector(aspect_notes, &bass);
    piece.channel(4).set_patch(33);
    TMIDI_Container events;
    piece.generate_music(64, events, "Ann", "Acme");

    auto tracks = TFile_Reader(midi_file_bytes(events)).tracks();
    // Tracks exist for the two channels that have a pitch vector, and one more comes before them.
    // That is why the loop reads track k + 1.
    ASSERT_EQ(tracks.size(), 3u);
    const std::pair<int, int> channels[] = {{1, 40}, {4, 33}};
    for (size_t k = 0; k < 2; ++k) {
        const auto& track = tracks[k + 1];
        const auto [channel, program] = channels[k];
        // Channel 1 also carries the copyright notice, ahead of everything.
        size_t first = channel == 1 ? 1 : 0;
        if (channel == 1) {
            EXPECT_EQ(track[0].status, 0xFF);
            EXPECT_EQ(track[0].first, 2);
        }
        // Stops the test before the indexing below could run past the end of a short track.
        ASSERT_GT(track.size(), first + 3);
        // Meta type 3 is the track name and type 4 the instrument name.
        EXPECT_EQ(track[first].status, 0xFF) << channel;
        EXPECT_EQ(track[first].first, 3) << channel;
        EXPECT_EQ(track[first + 1].status, 0xFF) << channel;
        EXPECT_EQ(track[first + 1].first, 4) << channel;
        // The low four bits of the status hold the channel counted from 0, so channel 4 has the
        // status 0xC3. The patch number is written unchanged.
        EXPECT_EQ(track[first + 2].status, 0xC0 + channel - 1) << channel;
        EXPECT_EQ(track[first + 2].first, program) << channel;
        EXPECT_EQ(track[first + 3].status, 0x90 + channel - 1) << channel;
        EXPECT_EQ(track[first + 3].time, 0u) << channel;
        // 17 notes from 0 to 64, then the end of the track.
        int note_ons = 0;
        for (const auto& e : track)
            note_ons += e.status == 0x90 + channel - 1;
        // Had the ends of the notes been written with the note-on status as well, the count would
        // be higher than 17.
        EXPECT_EQ(note_ons, 17) << channel;
        EXPECT_EQ(track.back().status, 0xFF);
        // Meta type 0x2F marks the end of the track, which here falls on the length asked of
        // generate_music.
        EXPECT_EQ(track.back().first, 0x2F);
        EXPECT_EQ(track.back().time, 64u);
    }
}

} // namespace
