// Regenerating the longest piece (every note one unit long on 16 channels: a million events) three
// ways, alternately in one run: into a fresh list, into the list that already holds the piece
// (clear_events, then the same generation, as Play and Save do after every edit), and the floor:
// the same events as 8-byte records pushed in the same order and put in time order by
// std::stable_sort. Prints each one's fastest and slowest time and the ratios of the fastest.
#include "Bench_Piece.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int rounds = 11;

struct TRecord {
    std::int32_t time;
    std::uint8_t status, data1, data2, kind;
};
static_assert(sizeof(TRecord) == 8);

// The same events in the same order as generate(), without a list.
std::vector<TRecord> records_sorted() {
    std::vector<TRecord> records;
    for (int channel = 1; channel <= 16; ++channel) {
        const auto c = static_cast<std::uint8_t>(channel - 1);
        records.push_back({0, 0xFF, 3, 7, 0});
        records.push_back({0, 0xFF, 4, 10, 0});
        records.push_back({0, static_cast<std::uint8_t>(0xC0 | c), c, 0, 0});
        for (std::int32_t t = 0;;) {
            const std::int32_t off = std::min(t + 1, piece_end);
            const auto note = static_cast<std::uint8_t>(36 + (t * 7 + channel) % 60);
            records.push_back({t, static_cast<std::uint8_t>(0x90 | c), note, 96, 1});
            records.push_back({off, static_cast<std::uint8_t>(0x80 | c), note, 0, 1});
            if (t >= piece_end) break;
            t = off;
        }
    }
    records.push_back({0, 0xFF, 2, 25, 0});
    std::stable_sort(records.begin(), records.end(),
                     [](const TRecord& a, const TRecord& b) { return a.time < b.time; });
    return records;
}

struct TSpan {
    double fastest = 1e300, slowest = 0;
    void add(double ms) {
        fastest = std::min(fastest, ms);
        slowest = std::max(slowest, ms);
    }
};

void print(const char* what, const TSpan& span, const TSpan& anchor, const char* anchor_name) {
    std::printf("%-26s %8.2f ms  (slowest %8.2f ms, spread %5.1f %%)   ratio %.2f to %s\n", what,
                span.fastest, span.slowest, 100 * (span.slowest - span.fastest) / span.fastest,
                span.fastest / anchor.fastest, anchor_name);
}

} // namespace

int main() {
    const std::vector<int> every_unit{1};
    TMIDI_Container existing;
    generate(existing, every_unit);
    std::size_t floor_count = 0;

    TSpan fresh, again, floor;
    for (int r = 0; r < rounds; ++r) {
        {
            auto list = std::make_unique<TMIDI_Container>();
            fresh.add(milliseconds([&] { generate(*list, every_unit); }));
        }
        again.add(milliseconds([&] {
            existing.clear_events();
            generate(existing, every_unit);
        }));
        floor.add(milliseconds([&] { floor_count = records_sorted().size(); }));
    }

    std::printf("%d events (floor %zu records), %d rounds\n", existing.count(), floor_count, rounds);
    print("fresh list", fresh, floor, "the floor");
    print("existing list", again, fresh, "a fresh list");
    print("8-byte records + sort", floor, floor, "itself");
    return 0;
}
