// Fills the event list of the longest piece as generation does, then writes the MIDI file. Reports
// events per second.
#include "Bench_Piece.h"
#include "MIDI_Container.h"
#include "MIDI_Out_File.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Three benchmarks time filling an event list, writing an already filled list to a file, and both
// in one go. The argument registered with each benchmark arrives as state.range(0) and picks the
// note durations handed to generate(): 0 gives {1}, any other value the mixed pattern. The
// patterns are static, so the returned references stay valid for the whole run.
const std::vector<int>& pattern_of(std::int64_t which) {
    static const std::vector<int> shortest{1};
    static const std::vector<int> mixed{1, 2, 1, 4, 2, 3};
    return which == 0 ? shortest : mixed;
}

void generation(benchmark::State& state) {
    TMIDI_Container list;
    std::int64_t events = 0;
    for (auto _ : state) {
        // Empties the reused list, so that count() below covers this pass alone.
        list.clear_events();
        generate(list, pattern_of(state.range(0)));
        events += list.count();
    }
    state.counters["events"] = list.count();
    state.SetItemsProcessed(events);
}

void file_writing(benchmark::State& state) {
    TMIDI_Container list;
    // Filled before the loop, so generation is left out of the timing.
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
        // A new list in each pass, so its construction and destruction are timed too.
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
