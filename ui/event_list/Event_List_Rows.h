#pragma once
// How much of the event list its window shows: the window counts its rows in 16 bits, so a longer
// list is shown up to that many rows with a note saying so, and filled in chunks that keep the window
// responsive and move the progress bar.
#include <string>

constexpr int event_list_row_limit = 32768;
constexpr int event_list_fill_chunk = 2048;

// min(count, limit), never negative.
int shown_event_rows(int count);
// Empty while every event fits; otherwise says how many are shown.
std::string event_rows_note(int count);
