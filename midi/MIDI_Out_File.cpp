#include "MIDI_Out_File.h"

#include "Text_File.h"

#include <array>
#include <cstdint>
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
    // One pass over the list fills every channel's track body; the list is in time order, so each
    // channel's deltas are never negative.
    std::array<std::string, 17> bodies;
    std::array<std::int32_t, 17> last{};
    for (int i = 0; i < list.count(); ++i) {
        const TMIDI_Event& event = *list.event_at(i);
        const int c = event.channel();
        append_varlen(bodies[c], event.time() - last[c]);
        last[c] = event.time();
        event.Write_Event(bodies[c]);
    }

    std::string out;
    out.append("MThd");
    write_32(out, 6);
    write_16(out, 1);
    write_16(out, static_cast<std::uint32_t>(list.track_count() + 1));
    write_16(out, division);
    write_track_chunk(out, tempo_track(list));
    for (int c = 1; c <= 16; ++c) {
        if (!list.channel_used(c)) continue;
        write_end_of_track(bodies[c]);
        write_track_chunk(out, bodies[c]);
    }
    return out;
}

TMIDI_Out_File::TMIDI_Out_File(std::string path) : path_(std::move(path)) {}

void TMIDI_Out_File::write_midi_file(const TMIDI_Container& list) {
    write_file_atomically(path_, midi_file_bytes(list));
}
