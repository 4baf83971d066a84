#include "MIDI_Out_File.h"

#include "Text_File.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t division = 8;
constexpr std::int32_t microseconds_per_minute = 60000000;

void write_byte(std::string& out, std::uint32_t b) {
    out.push_back(static_cast<char>(b & 0xFF));
}

void write_16(std::string& out, std::uint32_t v) {
    write_byte(out, v >> 8);
    write_byte(out, v);
}

void write_32(std::string& out, std::uint32_t v) {
    write_16(out, v >> 16);
    write_16(out, v);
}

void write_end_of_track(std::string& track) {
    track.append("\x00\xFF\x2F\x00", 4);
}

// A track chunk: tag, big-endian length, body.
void write_track_chunk(std::string& out, const std::string& body) {
    out.append("MTrk");
    write_32(out, static_cast<std::uint32_t>(body.size()));
    out.append(body);
}

constexpr char end_of_track[] = "\x00\xFF\x2F\x00";
constexpr std::size_t end_of_track_size = 4;
constexpr std::size_t chunk_header = 8;

char* put_varlen(char* at, std::int32_t v) {
    std::uint32_t value = static_cast<std::uint32_t>(v);
    std::uint32_t buffer = value & 0x7F;
    while (value >>= 7)
        buffer = (buffer << 8) | 0x80 | (value & 0x7F);
    for (;;) {
        *at++ = static_cast<char>(buffer & 0xFF);
        if (!(buffer & 0x80)) return at;
        buffer >>= 8;
    }
}

std::string tempo_track(const TMIDI_Container& list) {
    const TMeter meter = list.get_meter();
    const std::uint32_t tempo = static_cast<std::uint32_t>(microseconds_per_minute / list.get_tempo());
    std::string track;
    // Time signature: 24 MIDI clocks per metronome click, 8 thirty-second notes per quarter.
    track.append("\x00\xFF\x58\x04", 4);
    write_byte(track, meter.beats);
    write_byte(track, meter.denominator_index);
    write_byte(track, 24);
    write_byte(track, 8);
    track.append("\x00\xFF\x51\x03", 4);
    write_byte(track, tempo >> 16);
    write_16(track, tempo);
    write_end_of_track(track);
    return track;
}

} // namespace

std::string midi_file_bytes(const TMIDI_Container& list) {
    // Two walks over the list's slots, which hold the bytes of nearly every event: the first measures
    // each channel's track, the second writes every track in place in the file through a pointer.
    // The list is in time order, so each channel's deltas are never negative.
    const int count = list.count();
    std::array<std::size_t, 17> length{};
    std::array<std::int32_t, 17> last{};
    // Events that are asked for their bytes (meta events, kinds of their own): few, written once.
    std::vector<std::string> asked;
    for (int i = 0; i < count; ++i) {
        const TChannel_Bytes bytes = list.channel_bytes(i);
        int c = (bytes.status & 0x0F) + 1;
        std::size_t size = bytes.size;
        if (size == 0) {
            const TMIDI_Event& event = *list.event_at(i);
            c = event.channel();
            // Asked for its size too, as the writer always has: the base class answers with a message.
            event.Size();
            event.Write_Event(asked.emplace_back());
            size = asked.back().size();
        }
        const std::int32_t delta = bytes.time - last[c];
        last[c] = bytes.time;
        length[c] += size + (delta < 0x80 ? 1 : static_cast<std::size_t>(varlen_size(delta)));
    }

    std::string out;
    out.append("MThd");
    write_32(out, 6);
    write_16(out, 1);
    write_16(out, static_cast<std::uint32_t>(list.track_count() + 1));
    write_16(out, division);
    write_track_chunk(out, tempo_track(list));
    std::array<std::size_t, 17> body{};
    std::size_t total = out.size();
    for (int c = 1; c <= 16; ++c) {
        if (!list.channel_used(c)) continue;
        body[c] = total + chunk_header;
        total = body[c] + length[c] + end_of_track_size;
    }
    // A note's bytes are stored four at once; the room after the last track takes the spare ones.
    out.resize(total + 4);
    std::array<char*, 17> at{};
    for (int c = 1; c <= 16; ++c) {
        if (!list.channel_used(c)) continue;
        char* header = out.data() + body[c] - chunk_header;
        std::memcpy(header, "MTrk", 4);
        const auto size = static_cast<std::uint32_t>(length[c] + end_of_track_size);
        for (int k = 0; k < 4; ++k)
            header[4 + k] = static_cast<char>(size >> (24 - 8 * k));
        at[c] = out.data() + body[c];
    }
    last.fill(0);
    std::size_t next_asked = 0;
    for (int i = 0; i < count; ++i) {
        const TChannel_Bytes bytes = list.channel_bytes(i);
        const int c = bytes.size > 0 ? (bytes.status & 0x0F) + 1 : list.event_at(i)->channel();
        char* p = at[c];
        const std::int32_t delta = bytes.time - last[c];
        last[c] = bytes.time;
        if (delta < 0x80)
            *p++ = static_cast<char>(delta);
        else
            p = put_varlen(p, delta);
        if (bytes.size > 0) {
            // The spare byte lands where this track's next event or its end of track goes.
            const std::uint32_t packed =
                bytes.status | bytes.data1 << 8 | static_cast<std::uint32_t>(bytes.data2) << 16;
            std::memcpy(p, &packed, 4);
            p += bytes.size;
        } else {
            const std::string& written = asked[next_asked++];
            std::memcpy(p, written.data(), written.size());
            p += written.size();
        }
        at[c] = p;
    }
    for (int c = 1; c <= 16; ++c) {
        if (list.channel_used(c)) std::memcpy(at[c], end_of_track, end_of_track_size);
    }
    out.resize(total);
    return out;
}

TMIDI_Out_File::TMIDI_Out_File(std::string path) : path_(std::move(path)) {}

void TMIDI_Out_File::write_midi_file(const TMIDI_Container& list) {
    write_file_atomically(path_, midi_file_bytes(list));
}
