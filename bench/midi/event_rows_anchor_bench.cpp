// Prints the event rows of the longest piece (a million events) to /dev/null three ways in one run:
// as velutone-cli events does (each row formatted once into a buffer written in blocks), as it did
// before (each cell its own string, one printf per line), and the anchor: one printf per line of the
// same, already formatted text. Prints each one's fastest time and the ratios to the anchor.
#include "Bench_Piece.h"
#include "MIDI_Event_Rows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int rounds = 7;

void in_blocks(std::FILE* out, const TMIDI_Container& list) {
    constexpr int block_rows = 2048;
    std::string lines;
    for (int i = 0; i < list.count(); i += block_rows) {
        lines.clear();
        append_event_rows(lines, list, i, std::min(list.count(), i + block_rows));
        std::fwrite(lines.data(), 1, lines.size(), out);
    }
}

void cell_by_cell(std::FILE* out, const TMIDI_Container& list) {
    for (int i = 0; i < list.count(); ++i) {
        TEvent_Row row = event_row(*list.event_at(i));
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\n", row.time.c_str(), row.channel.c_str(),
                     row.event.c_str(), row.byte1.c_str(), row.byte2.c_str(), row.text.c_str());
    }
}

void printf_per_line(std::FILE* out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        std::fprintf(out, "%s\n", line.c_str());
}

} // namespace

int main() {
    TMIDI_Container list;
    generate(list, {1});
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) {
        lines.emplace_back();
        append_event_row(lines.back(), list, i);
    }
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!out) throw std::runtime_error("cannot open /dev/null");

    double ours = 1e300, before = 1e300, anchor = 1e300;
    for (int r = 0; r < rounds; ++r) {
        ours = std::min(ours, milliseconds([&] { in_blocks(out, list); }));
        before = std::min(before, milliseconds([&] { cell_by_cell(out, list); }));
        anchor = std::min(anchor, milliseconds([&] { printf_per_line(out, lines); }));
    }
    std::fclose(out);
    std::printf("%d rows\n", list.count());
    std::printf("rows in blocks          %8.2f ms   ratio %.2f\n", ours, ours / anchor);
    std::printf("cell by cell (before)   %8.2f ms   ratio %.2f\n", before, before / anchor);
    std::printf("printf per line         %8.2f ms\n", anchor);
    return 0;
}
