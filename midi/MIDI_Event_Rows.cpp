#include "MIDI_Event_Rows.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"

#include <charconv>

namespace {

void append_number(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void append_channel_row(std::string& out, const TChannel_Bytes& bytes) {
    append_number(out, bytes.time);
    out.push_back('\t');
    append_number(out, (bytes.status & 0x0F) + 1);
    out.push_back('\t');
    append_number(out, bytes.status);
    out.push_back('\t');
    if ((bytes.status & 0xF0) == midi_program_change)
        append_number(out, bytes.data1);
    else
        append_midi_note_text(out, bytes.data1);
    out.push_back('\t');
    append_number(out, bytes.data2);
    out.push_back('\t');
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
    for (int i = 0; i < list.count(); ++i) {
        append_event_row(text, list, i);
        text.push_back('\n');
    }
    return text;
}
