#include "MIDI_Event_Rows.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"

#include <charconv>
#include <typeinfo>

namespace {

void append_number(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Notes and program changes are nearly every row; their texts come from the fields instead of the
// virtual text calls, each a string of its own. The exact type is checked, since a subclass could
// show other texts.
bool append_channel_event(std::string& out, const TMIDI_Event& event) {
    const std::type_info& type = typeid(event);
    const bool note = type == typeid(TNote_On) || type == typeid(TNote_Off);
    if (!note && type != typeid(TPatch)) return false;
    append_number(out, event.kind() + event.channel() - 1);
    out.push_back('\t');
    if (note)
        append_midi_note_text(out, event.data1());
    else
        append_number(out, event.data1());
    out.push_back('\t');
    append_number(out, event.data2());
    out.push_back('\t');
    return true;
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
    if (append_channel_event(out, event)) return;
    for (const std::string& cell : {event.status_text(), event.byte1_text(), event.byte2_text()}) {
        out.append(cell);
        out.push_back('\t');
    }
    out.append(event.event_text());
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
        append_event_row(text, *list.event_at(i));
        text.push_back('\n');
    }
    return text;
}
