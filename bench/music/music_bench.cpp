// Generates the longest piece (32767 thirty-second notes) on all 16 channels with short notes, the
// way the workspace composes before playing or exporting, and optionally writes the MIDI file.
// Reports events per second; the event count is about two per note.
#include "MIDI_Composition.h"
#include "MIDI_Container.h"
#include "MIDI_Out_File.h"
#include "Musical_Scale.h"
#include "Scale_Container.h"
#include "Vector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

constexpr std::int32_t piece_end = 32767;

// A series of n values of a smooth wave with some drift, like a generator's output.
class TWave_Vector : public TVector {
  public:
    TWave_Vector(std::int32_t n, long double frequency) : TVector(n) {
        name = "wave";
        type_word = "Wave";
        dimensions[dimension_y] = true;
        for (std::int32_t i = 1; i <= n; ++i)
            values_.push_back(std::sin(i * frequency) * 40 + std::fmod(i * 0.37L, 7.0L));
        update();
    }
    std::unique_ptr<TVector> create_copy() const override { return nullptr; }
    void set_defaults() override {}
    long double get_value(std::int32_t index) override { return values_[static_cast<size_t>(index - 1)]; }
    void compute_range(int d) override { standard_range_scan(d); }
    void update() override { compute_range(dimension_y); }
    void draw(TCanvas&, TColor, int, int, int, int) override {}

  private:
    std::vector<long double> values_;
};

// Durations: 0 = every note one unit long, 1 = a duration vector choosing 1, 2 or 3 units.
struct TPiece {
    explicit TPiece(std::int64_t durations) {
        piece.set_scale(&major);
        for (int c = 1; c <= 16; ++c) {
            notes.push_back(std::make_unique<TWave_Vector>(997, 0.01L * c));
            TMIDI_Channel& channel = piece.channel(c);
            channel.set_vector(aspect_notes, notes.back().get());
            channel.set_patch(c - 1);
            if (durations == 0) {
                channel.aspect(aspect_duration).set_default_value(1);
            } else {
                channel.set_vector(aspect_duration, &rhythm);
                channel.aspect(aspect_duration).set_limits({1, 2, 3});
            }
        }
    }
    ~TPiece() { piece.reset_channels(); }

    TMusical_Scale major{"Major", major_scale_definition};
    TWave_Vector rhythm{31, 1.3L};
    std::vector<std::unique_ptr<TWave_Vector>> notes;
    TMIDI_Composition piece;
};

void generation(benchmark::State& state) {
    TPiece piece(state.range(0));
    TMIDI_Container events;
    std::int64_t total = 0;
    for (auto _ : state) {
        events.clear_events();
        piece.piece.generate_music(piece_end, events, "Bench", "Velutone");
        total += events.count();
    }
    state.counters["events"] = events.count();
    state.SetItemsProcessed(total);
}

void generation_and_file(benchmark::State& state) {
    TPiece piece(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / "velutone_music_bench.mid").string();
    std::int64_t total = 0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        TMIDI_Container events;
        piece.piece.generate_music(piece_end, events, "Bench", "Velutone");
        TMIDI_Out_File(path).write_midi_file(events);
        total += events.count();
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(total);
}

} // namespace

BENCHMARK(generation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(generation_and_file)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
