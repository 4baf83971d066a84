#include "MIDI_Out_File.h"

#include "Text_File.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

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
constexpr std::size_t max_varlen = 5;

char* put_varlen(char* at, std::int32_t v);

// A track body written through a pointer: room is made in large steps, never per byte, and never
// cleared first.
struct TTrack_Body {
    std::unique_ptr<char[]> bytes;
    char* at = nullptr;
    char* end = nullptr;
    std::int32_t last_time = 0;

    std::size_t used() const { return bytes ? static_cast<std::size_t>(at - bytes.get()) : 0; }
    void make_room(std::size_t n) {
        if (static_cast<std::size_t>(end - at) >= n) return;
        const std::size_t size =
            std::max<std::size_t>(2 * static_cast<std::size_t>(end - bytes.get()), used() + n);
        auto grown = std::make_unique_for_overwrite<char[]>(size);
        const std::size_t kept = used();
        if (kept) std::memcpy(grown.get(), bytes.get(), kept);
        bytes = std::move(grown);
        at = bytes.get() + kept;
        end = bytes.get() + size;
    }
    // The time since the channel's event before, as a variable-length quantity.
    void put_delta(std::int32_t time) {
        const std::int32_t delta = time - last_time;
        last_time = time;
        if (delta < 0x80)
            *at++ = static_cast<char>(delta);
        else
            at = put_varlen(at, delta);
    }
};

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
    // One pass over the list fills every channel's track body, written through a pointer into room
    // made ahead; the list is in time order, so each channel's deltas are never negative. One pass,
    // because walking a million events costs more than the bytes they make.
    const int tracks = std::max(1, list.track_count());
    const std::size_t expected = static_cast<std::size_t>(list.count()) * 5 / static_cast<std::size_t>(tracks) + 64;
    std::array<TTrack_Body, 17> bodies;
    for (int c = 1; c <= 16; ++c) {
        if (list.channel_used(c)) bodies[c].make_room(expected);
    }
    const int count = list.count();
    for (int i = 0; i < count; ++i) {
        // Notes and program changes are nearly every event: their bytes sit beside them in the list.
        const TChannel_Bytes bytes = list.channel_bytes(i);
        if (bytes.size == 0) {
            const TMIDI_Event& event = *list.event_at(i);
            TTrack_Body& body = bodies[event.channel()];
            const int size = event.Size();
            std::string written;
            event.Write_Event(written);
            // A kind of event whose bytes disagree with its size must not write past the room.
            body.make_room(max_varlen +
                           std::max(written.size(), static_cast<std::size_t>(std::max(0, size))));
            body.put_delta(bytes.time);
            std::memcpy(body.at, written.data(), written.size());
            body.at += written.size();
            continue;
        }
        TTrack_Body& body = bodies[(bytes.status & 0x0F) + 1];
        // Four bytes stored at once, of which the event's size count.
        body.make_room(max_varlen + 4);
        body.put_delta(bytes.time);
        const std::uint32_t packed =
            bytes.status | bytes.data1 << 8 | static_cast<std::uint32_t>(bytes.data2) << 16;
        std::memcpy(body.at, &packed, 4);
        body.at += bytes.size;
    }

    std::string out;
    out.append("MThd");
    write_32(out, 6);
    write_16(out, 1);
    write_16(out, static_cast<std::uint32_t>(list.track_count() + 1));
    write_16(out, division);
    write_track_chunk(out, tempo_track(list));
    std::size_t total = out.size();
    for (int c = 1; c <= 16; ++c) {
        if (list.channel_used(c)) total += chunk_header + bodies[c].used() + end_of_track_size;
    }
    out.reserve(total);
    for (int c = 1; c <= 16; ++c) {
        if (!list.channel_used(c)) continue;
        out.append("MTrk");
        write_32(out, static_cast<std::uint32_t>(bodies[c].used() + end_of_track_size));
        out.append(bodies[c].bytes.get(), bodies[c].used());
        out.append(end_of_track, end_of_track_size);
    }
    return out;
}

TMIDI_Out_File::TMIDI_Out_File(std::string path) : path_(std::move(path)) {}

void TMIDI_Out_File::write_midi_file(const TMIDI_Container& list) {
    write_file_atomically(path_, midi_file_bytes(list));
}
