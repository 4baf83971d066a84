// Cost of bringing a spreadsheet file in: a sensor log of a million rows (a date, two numbers, a
// quoted remark) read from memory, and the whole import of that file from the disk.
#include "Csv_Import.h"
#include "Csv_Reader.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string sensor_log(std::int64_t rows) {
    std::string text = "date,temperature,humidity,remark\r\n";
    char line[128];
    for (std::int64_t i = 0; i < rows; ++i) {
        std::snprintf(line, sizeof line, "2024-%02d-%02d,%.2f,%lld,\"ok, %lld\"\r\n",
                      static_cast<int>(i % 12 + 1), static_cast<int>(i % 28 + 1),
                      -10.0 + static_cast<double>(i % 4000) / 100.0, static_cast<long long>(i % 100),
                      static_cast<long long>(i));
        text += line;
    }
    return text;
}

void Csv_Read_Two_Columns(benchmark::State& state) {
    const std::string text = sensor_log(state.range(0));
    for (auto _ : state) {
        const TCsv_Format format = detect_csv_format(text);
        TCsv_Columns columns = read_csv_columns(text, format, {1, 2});
        benchmark::DoNotOptimize(columns.values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(Csv_Read_Two_Columns)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// From the file on the disk to the data vector: reading, decoding check, detection, parsing.
void Csv_Import_File(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("velutone-csv-bench-" + std::to_string(state.range(0)) + ".csv"))
                                 .string();
    write_file_atomically(path, sensor_log(state.range(0)));
    // The import says that only the first rows fit a data vector; the figure is what matters here.
    TRecording_User_Interface quiet;
    TScoped_User_Interface scope{quiet};
    for (auto _ : state) {
        auto vector = import_csv_file(path, {"temperature"}, TBad_Cells::refuse);
        benchmark::DoNotOptimize(vector.get());
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Csv_Import_File)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
