/*
 * Caps the event count at the row limit and words the note for longer lists: 40000 events give
 * 32768 rows and a note, 32768 give none.
 */
#include "Event_List_Rows.h"

#include "Number_Text.h"

#include <algorithm>

int shown_event_rows(int count) {
    return std::clamp(count, 0, event_list_row_limit);
}

std::string event_rows_note(int count) {
    if (count <= event_list_row_limit) return {};
    return format_text("The list shows the first %d of %d events; they all play and go into MIDI files.",
                       event_list_row_limit, count);
}
