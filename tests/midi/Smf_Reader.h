/*
 * Turns the bytes of a MIDI file into a TSmf_File through one cursor, p_, that moves forward as
 * values are read. parse creates a reader and calls file, which checks the header and then calls
 * track until the bytes run out. A problem ends in fail, which throws, so a caller gets a complete
 * result or none.
 */
#pragma once
// A small reader of Standard MIDI Files for the tests, written apart from the writer: it walks the
// chunks, understands running status and any meta or sysex event, and rejects a file whose chunk
// lengths, end-of-track markers or trailing bytes do not add up.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TSmf_Event {
    std::int64_t time = 0; // absolute ticks
    int delta = 0;
    int status = 0; // 0xFF for meta events
    int meta_type = -1;
    std::vector<int> data; // channel-event data bytes
    std::string text;      // meta payload
    // Meaningful for channel events: status 0x9A gives channel 0x0A + 1 = 11 and command 0x90.
    int channel() const { return (status & 0x0F) + 1; }
    int command() const { return status & 0xF0; }
};

struct TSmf_File {
    int format = 0;
    int declared_tracks = 0;
    int division = 0;
    std::vector<std::vector<TSmf_Event>> tracks;
};

class TSmf_Reader {
  public:
    static TSmf_File parse(const std::string& bytes) { return TSmf_Reader(bytes).file(); }

  private:
    explicit TSmf_Reader(const std::string& bytes) : b_(bytes) {}

    // The position is that of the cursor, which u8 has usually moved past the offending byte
    // already.
    [[noreturn]] void fail(const std::string& why) const {
        throw std::runtime_error(why + " at byte " + std::to_string(p_));
    }
    int u8() {
        if (p_ >= b_.size()) fail("unexpected end");
        // Where char is signed, 0xFF would otherwise come out as -1.
        return static_cast<unsigned char>(b_[p_++]);
    }
    // The most significant byte comes first: 01 E0 gives 1 * 256 + 224 = 480. The result has room
    // for n up to 4.
    std::uint32_t be(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | static_cast<std::uint32_t>(u8());
        return v;
    }
    std::string tag() {
        std::string t;
        for (int i = 0; i < 4; ++i)
            t.push_back(static_cast<char>(u8()));
        return t;
    }
    // Seven bits per byte, with the high bit set on all but the last: 81 48 gives 1 * 128 + 72 =
    // 200. Four bytes hold at most 28 bits, so the value also fits an int.
    std::uint32_t vlq() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = u8();
            v = (v << 7) | static_cast<std::uint32_t>(c & 0x7F);
            if (!(c & 0x80)) return v;
        }
        fail("variable-length quantity longer than 4 bytes");
    }

    TSmf_File file() {
        TSmf_File f;
        if (tag() != "MThd") fail("no MThd");
        if (be(4) != 6) fail("header length is not 6");
        f.format = static_cast<int>(be(2));
        f.declared_tracks = static_cast<int>(be(2));
        f.division = static_cast<int>(be(2));
        while (p_ < b_.size())
            f.tracks.push_back(track());
        return f;
    }

    std::vector<TSmf_Event> track() {
        if (tag() != "MTrk") fail("no MTrk");
        const std::uint32_t length = be(4);
        const std::size_t end = p_ + length;
        if (end > b_.size()) fail("track longer than file");
        std::vector<TSmf_Event> events;
        std::int64_t now = 0;
        int running = 0;
        bool ended = false;
        while (p_ < end) {
            // Checking at the top of the loop makes the end marker the last event of its chunk.
            if (ended) fail("event after end of track");
            TSmf_Event e;
            e.delta = static_cast<int>(vlq());
            now += e.delta;
            e.time = now;
            int first = u8();
            if (first < 0x80) {
                if (!running) fail("data byte without status");
                e.status = running;
                // Under running status this byte is already the first data byte, so the cursor
                // steps back for it to be read again below.
                --p_;
            } else {
                e.status = first;
            }
            if (e.status == 0xFF) {
                e.meta_type = u8();
                const std::uint32_t n = vlq();
                for (std::uint32_t i = 0; i < n; ++i)
                    e.text.push_back(static_cast<char>(u8()));
                ended = e.meta_type == 0x2F;
            } else if (e.status == 0xF0 || e.status == 0xF7) {
                const std::uint32_t n = vlq();
                // The payload is skipped unread; a length that leads beyond the chunk is caught by
                // the comparison with end after the loop.
                p_ += n;
            } else {
                running = e.status;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two.
                const int n = (e.command() == 0xC0 || e.command() == 0xD0) ? 1 : 2;
                for (int i = 0; i < n; ++i) {
                    const int d = u8();
                    if (d & 0x80) fail("status byte where data was expected");
                    e.data.push_back(d);
                }
            }
            events.push_back(e);
        }
        if (p_ != end) fail("track length does not match its events");
        if (!ended) fail("track without end of track");
        return events;
    }

    // A reference, not a copy: the string must outlive the reader, which holds because parse
    // finishes with it in a single expression.
    const std::string& b_;
    std::size_t p_ = 0;
};
