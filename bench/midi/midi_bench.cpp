// Fills the event list the way generation does (each channel opened at time 0, then its notes in
// increasing time, note-on and note-off through insert_after_equals) for 16 channels over the
// longest piece, then writes the MIDI file. Reports events per second.
#include "MIDI_Container.h"
#include "MIDI_Out_File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr std::int32_t piece_end = 32767;

// Durations cycle through `pattern`; the last note of a channel is clamped to the end, as generation does.
void generate(TMIDI_Container& list, const std::vector<int>& pattern) {
    for (int channel = 1; channel <= 16; ++channel) {
        list.insert_channel_start(channel, channel - 1, "instrument", "channel");
        std::size_t k = static_cast<std::size_t>(channel);
        for (std::int32_t t = 0;;) {
            const std::int32_t off = std::min(t + pattern[k++ % pattern.size()], piece_end);
            const int note = 36 + (t * 7 + channel) % 60;
            list.insert_after_equals(std::make_unique<TNote_On>(t, channel, note, 96));
            list.insert_after_equals(std::make_unique<TNote_Off>(off, channel, note));
            if (t >= piece_end) break;
            t = off;
        }
    }
    list.insert_before_equals(
        std::make_unique<TMeta_Text_Event>(0, 1, meta_copyright, "Copyright (c) 2026: bench"));
}

const std::vector<int>& pattern_of(std::int64_t which) {
    static const std::vector<int> shortest{1};
    static const std::vector<int> mixed{1, 2, 1, 4, 2, 3};
    return which == 0 ? shortest : mixed;
}

void generation(benchmark::State& state) {
    TMIDI_Container list;
    std::int64_t events = 0;
    for (auto _ : state) {
        list.clear_events();
        generate(list, pattern_of(state.range(0)));
        events += list.count();
    }
    state.counters["events"] = list.count();
    state.SetItemsProcessed(events);
}

void file_writing(benchmark::State& state) {
    TMIDI_Container list;
    generate(list, pattern_of(state.range(0)));
    const std::string path = (std::filesystem::temp_directory_path() / "velutone_midi_bench.mid").string();
    std::size_t bytes = 0;
    for (auto _ : state) {
        TMIDI_Out_File(path).write_midi_file(list);
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["events"] = list.count();
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * list.count());
}

void generation_and_file(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "velutone_midi_bench2.mid").string();
    std::int64_t events = 0;
    for (auto _ : state) {
        TMIDI_Container list;
        generate(list, pattern_of(state.range(0)));
        TMIDI_Out_File(path).write_midi_file(list);
        events += list.count();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(events);
}

} // namespace

// range(0): 0 = every note one unit long (the most events), 1 = durations 1 to 4 mixed
BENCHMARK(generation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(file_writing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(generation_and_file)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
