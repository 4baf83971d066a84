#include "MIDI_Event_Rows.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"

TEvent_Row event_row(const TMIDI_Event& event) {
    return {format_text("%d", event.time()),
            format_text("%d", event.channel()),
            event.status_text(),
            event.byte1_text(),
            event.byte2_text(),
            event.event_text()};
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
        const TEvent_Row row = event_row(*list.event_at(i));
        for (const std::string* cell :
             {&row.time, &row.channel, &row.event, &row.byte1, &row.byte2, &row.text}) {
            if (cell != &row.time) text.push_back('\t');
            text.append(*cell);
        }
        text.push_back('\n');
    }
    return text;
}
