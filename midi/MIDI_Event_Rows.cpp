#include "MIDI_Event_Rows.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

// Room for the longest int, its sign and the tab after it.
constexpr std::ptrdiff_t number_room = 13;

char* put_number(char* at, int value) {
    return std::to_chars(at, at + number_room, value).ptr;
}

// Decimal texts of 0..255 (channels, status and data bytes), each written as four bytes at once.
struct TByte_Texts {
    char text[256][4] = {};
    std::uint8_t size[256] = {};
    constexpr TByte_Texts() {
        for (int v = 0; v < 256; ++v) {
            int n = 0;
            if (v >= 100) text[v][n++] = static_cast<char>('0' + v / 100);
            if (v >= 10) text[v][n++] = static_cast<char>('0' + v / 10 % 10);
            text[v][n++] = static_cast<char>('0' + v % 10);
            size[v] = static_cast<std::uint8_t>(n);
        }
    }
};
constexpr TByte_Texts byte_texts;

// `at` has room for four characters.
char* put_byte(char* at, std::uint8_t value) {
    std::memcpy(at, byte_texts.text[value], 4);
    return at + byte_texts.size[value];
}

void append_number(std::string& out, int value) {
    char digits[number_room];
    out.append(digits, put_number(digits, value));
}

// The longest row of a note or program change, with its line feed.
constexpr std::size_t channel_row_room = 5 * number_room + 1;

// `at` has room for channel_row_room characters; returns the row's end (after the last tab).
char* put_channel_row(char* at, const TChannel_Bytes& bytes) {
    at = put_number(at, bytes.time);
    *at++ = '\t';
    at = put_byte(at, static_cast<std::uint8_t>((bytes.status & 0x0F) + 1));
    *at++ = '\t';
    at = put_byte(at, bytes.status);
    *at++ = '\t';
    at = (bytes.status & 0xF0) == midi_program_change ? put_byte(at, bytes.data1)
                                                      : put_midi_note_text(at, bytes.data1);
    *at++ = '\t';
    at = put_byte(at, bytes.data2);
    *at++ = '\t';
    return at;
}

void append_channel_row(std::string& out, const TChannel_Bytes& bytes) {
    char row[channel_row_room];
    out.append(row, put_channel_row(row, bytes));
}

} // namespace

TEvent_Row event_row(const TMIDI_Event& event) {
    return {format_text("%d", event.time()),
            format_text("%d", event.channel()),
            event.status_text(),
            event.byte1_text(),
            event.byte2_text(),
            event.event_text()};
}

void append_event_row(std::string& out, const TMIDI_Event& event) {
    append_number(out, event.time());
    out.push_back('\t');
    append_number(out, event.channel());
    out.push_back('\t');
    for (const std::string& cell : {event.status_text(), event.byte1_text(), event.byte2_text()}) {
        out.append(cell);
        out.push_back('\t');
    }
    out.append(event.event_text());
}

void append_event_row(std::string& out, const TMIDI_Container& list, int i) {
    // Notes and program changes are nearly every row: their texts come from the bytes the list
    // keeps beside them, without visiting the event or making a string per cell.
    const TChannel_Bytes bytes = list.channel_bytes(i);
    if (bytes.size > 0)
        append_channel_row(out, bytes);
    else
        append_event_row(out, *list.event_at(i));
}

void append_event_rows(std::string& out, const TMIDI_Container& list, int first, int end) {
    // Room for every row is made at once and the rows written through a pointer; the few rows of
    // other events go through the string and make room again after them.
    std::size_t used = out.size();
    out.resize(used + static_cast<std::size_t>(std::max(0, end - first)) * channel_row_room);
    for (int i = first; i < end; ++i) {
        const TChannel_Bytes bytes = list.channel_bytes(i);
        if (bytes.size > 0) {
            char* at = put_channel_row(out.data() + used, bytes);
            *at++ = '\n';
            used = static_cast<std::size_t>(at - out.data());
            continue;
        }
        out.resize(used);
        append_event_row(out, *list.event_at(i));
        out.push_back('\n');
        used = out.size();
        out.resize(used + static_cast<std::size_t>(end - i - 1) * channel_row_room);
    }
    out.resize(used);
}

void check_event_list_rows(int count) {
    if (count > 32768) throw ERangeError(range_check_error_text);
}

std::string event_list_text(const TMIDI_Container& list) {
    std::string text;
    for (std::size_t c = 0; c < event_list_columns.size(); ++c) {
        if (c) text.push_back('\t');
        text.append(event_list_columns[c]);
    }
    text.push_back('\n');
    append_event_rows(text, list, 0, list.count());
    return text;
}
