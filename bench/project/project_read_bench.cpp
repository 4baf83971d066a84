// Cost of reading the vector list of a project as hostile or careless files shape it: many vectors of
// one name (each needs the next free number) and long runs of blank lines. Both should grow about
// linearly with the count.
#include "Project_File.h"
#include "Text_File.h"
#include "User_Interface.h"
#include "Vector_Container.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void read_list(const std::string& text) {
    TVector_Container vectors;
    TText_Reader file = TText_Reader::from_text(text);
    read_global_section(file, true);
    read_vector_list(file, vectors);
    benchmark::DoNotOptimize(vectors.count());
}

void Vectors_Of_One_Name(benchmark::State& state) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    std::string text = "[End Global]\r\n\r\n";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "Data: Rain = 2\r\n1 2\r\n\r\n";
    text += "[No more vectors]\r\n";
    for (auto _ : state)
        read_list(text);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Vectors_Of_One_Name)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void Blank_Lines(benchmark::State& state) {
    const std::string blanks(static_cast<size_t>(state.range(0)), '\n');
    const std::string text = "Tempo = 100\n" + blanks + "[End Global]\n" + blanks + "Data: Rain = 2\n1 2\n" +
                             blanks + "[No more vectors]\n";
    for (auto _ : state)
        read_list(text);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(Blank_Lines)->Arg(100'000)->Arg(400'000)->Arg(1'600'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
