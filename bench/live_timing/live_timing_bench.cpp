// How evenly live playing lands: a piece of woodblock notes exactly 100 ms apart, played by the player
// on the built-in synthesizer and on a JACK MIDI port of a JACK server on the dummy driver, next to the
// `fluidsynth` program playing the same piece as a MIDI file on the same server. The synthesizers'
// output is recorded by a JACK client of the benchmark and the notes are found as onsets in it; the
// JACK MIDI events are taken with their frame times. Prints jitter sd / p95 / worst in milliseconds
// (deviations from the best straight line through the note times, so the constant latency drops out).
//   live_timing_bench [--periods 256,1024] [--notes 60]
#include "MIDI_Container.h"
#include "MIDI_Out_File.h"
#include "Player.h"
#include "synth/Synth_Port.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int sample_rate = 48000;
constexpr int tempo = 300;        // 25 ms per thirty-second note
constexpr int units_per_note = 4; // 100 ms apart
constexpr int woodblock = 115;

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
void quiet(const char*) {}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void end_process(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The benchmark's own JACK client: one audio input recording into memory, one MIDI input keeping
// note-on frames.
class TRecorder {
public:
    TRecorder() : audio_(static_cast<size_t>(sample_rate) * 30), midi_frames_(4096) {
        jack_set_error_function(quiet);
        jack_set_info_function(quiet);
        client_ = jack_client_open("bench", JackNoStartServer, nullptr);
        if (!client_) return;
        audio_in_ = jack_port_register(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        midi_in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &TRecorder::process, this);
        jack_activate(client_);
    }
    ~TRecorder() {
        if (client_) jack_client_close(client_);
    }
    bool ok() const { return client_ != nullptr; }
    jack_client_t* client() const { return client_; }

    void start() {
        frames_ = 0;
        midi_count_ = 0;
        recording_ = true;
    }
    void stop() { recording_ = false; }
    // Connects every audio output whose name starts with prefix to the recorder; false when none shows up.
    bool connect_from(const std::string& prefix) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            bool any = false;
            if (const char** ports = jack_get_ports(client_, (prefix + ".*").c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                                    JackPortIsOutput)) {
                for (const char** p = ports; *p; ++p)
                    any = jack_connect(client_, *p, jack_port_name(audio_in_)) == 0 || any;
                jack_free(ports);
            }
            if (any) return true;
            sleep_ms(20);
        }
        return false;
    }
    std::vector<float> audio() const {
        return {audio_.begin(), audio_.begin() + static_cast<long>(frames_.load())};
    }
    std::vector<double> midi_seconds() const {
        std::vector<double> seconds;
        for (size_t i = 0; i < midi_count_.load(); ++i)
            seconds.push_back(static_cast<double>(midi_frames_[i] - midi_frames_[0]) / sample_rate);
        return seconds;
    }

private:
    static int process(jack_nframes_t frames, void* self) {
        auto& r = *static_cast<TRecorder*>(self);
        if (!r.recording_) return 0;
        auto* in = static_cast<const float*>(jack_port_get_buffer(r.audio_in_, frames));
        size_t at = r.frames_.load();
        size_t n = std::min<size_t>(frames, r.audio_.size() - at);
        std::memcpy(r.audio_.data() + at, in, n * sizeof(float));
        r.frames_.store(at + n);
        void* midi = jack_port_get_buffer(r.midi_in_, frames);
        const std::uint64_t cycle = jack_last_frame_time(r.client_);
        for (std::uint32_t i = 0; i < jack_midi_get_event_count(midi); ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, midi, i) != 0 || event.size < 3) continue;
            if ((event.buffer[0] & 0xF0) != 0x90 || event.buffer[2] == 0) continue;
            size_t k = r.midi_count_.load();
            if (k < r.midi_frames_.size()) r.midi_frames_[k] = cycle + event.time;
            r.midi_count_.store(k + 1);
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* audio_in_ = nullptr;
    jack_port_t* midi_in_ = nullptr;
    std::vector<float> audio_;
    std::atomic<size_t> frames_{0};
    std::vector<std::uint64_t> midi_frames_;
    std::atomic<size_t> midi_count_{0};
    std::atomic<bool> recording_{false};
};

// Note starts in a recording: the first sample above a third of the peak, at least 70 ms after the
// previous start (the notes are 100 ms apart; a woodblock's ring may last longer than the gap).
std::vector<double> onsets(const std::vector<float>& audio) {
    float peak = 0;
    for (float s : audio)
        peak = std::max(peak, std::abs(s));
    const float threshold = peak / 3;
    const long refractory = sample_rate * 70 / 1000;
    std::vector<double> seconds;
    long last = -refractory;
    for (long i = 0; i < static_cast<long>(audio.size()); ++i) {
        if (i - last < refractory || std::abs(audio[static_cast<size_t>(i)]) < threshold) continue;
        seconds.push_back(static_cast<double>(i) / sample_rate);
        last = i;
    }
    return seconds;
}

struct TJitter {
    double sd = NAN, p95 = NAN, worst = NAN, spacing = NAN;
    size_t notes = 0;
};

// Deviations of the times from the best straight line through them, in milliseconds. Each time is
// put on its slot of the 100 ms grid, so that a note the onset finder missed costs one point, not the
// fit of all the others.
TJitter jitter(const std::vector<double>& times) {
    TJitter j;
    j.notes = times.size();
    if (times.size() < 3) return j;
    const double nominal = units_per_note * 60.0 / (tempo * 8.0);
    const double n = static_cast<double>(times.size());
    std::vector<double> slots;
    for (double t : times)
        slots.push_back(std::round((t - times[0]) / nominal));
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const double x = slots[i];
        sx += x, sy += times[i], sxx += x * x, sxy += x * times[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double intercept = (sy - slope * sx) / n;
    std::vector<double> deviations;
    double squares = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        const double d = (times[i] - intercept - slope * slots[i]) * 1000;
        squares += d * d;
        deviations.push_back(std::abs(d));
    }
    std::sort(deviations.begin(), deviations.end());
    j.sd = std::sqrt(squares / n);
    j.p95 = deviations[std::min(deviations.size() - 1, static_cast<size_t>(0.95 * n))];
    j.worst = deviations.back();
    j.spacing = slope * 1000;
    return j;
}

void fill_piece(TMIDI_Container& piece, int notes) {
    piece.set_tempo(tempo);
    piece.insert_channel_start(1, woodblock, "Woodblock", "Grid");
    // A second of silence first, so that the synthesizer's start-up is over when the grid begins.
    const int lead_in = 40;
    for (int i = 0; i < notes; ++i) {
        const int t = lead_in + i * units_per_note;
        piece.insert_after_equals(std::make_unique<TNote_On>(t, 1, 76, 127));
        piece.insert_after_equals(std::make_unique<TNote_Off>(t + 1, 1, 76));
    }
}

int device_named(const std::string& name) {
    auto& service = midi_output_service();
    for (int i = 0; i < service.device_count(); ++i)
        if (service.product_name(i) == name) return i;
    return -1;
}

// Plays the piece live on the named port; the recorder runs meanwhile.
bool play_live(const TMIDI_Container& piece, const std::string& port_name, TRecorder& recorder,
               const std::string& audio_prefix) {
    midi_output_service().refresh();
    TPlayer player(piece);
    player.set_port_count(midi_output_service().device_count());
    const int port = device_named(port_name);
    if (port < 0 || !player.open_ports() || !player.port_open(port)) {
        std::fprintf(stderr, "cannot open %s: %s\n", port_name.c_str(), player.open_error(port).c_str());
        return false;
    }
    player.select_port(port);
    if (!audio_prefix.empty() && !recorder.connect_from(audio_prefix)) {
        std::fprintf(stderr, "no audio from %s\n", audio_prefix.c_str());
        return false;
    }
    player.set_tempo(tempo);
    player.rewind();
    recorder.start();
    player.start();
    while (player.running())
        sleep_ms(20);
    sleep_ms(500);
    recorder.stop();
    player.close_ports();
    return true;
}

bool play_with_fluidsynth(const std::string& midi_file, const std::string& soundfont, TRecorder& recorder) {
    recorder.start();
    pid_t pid = spawn({"fluidsynth", "-a", "jack", "-m", "jack", "-i", "-q", "-n", "-r",
                       std::to_string(sample_rate), "-o", "audio.jack.id=anchor", soundfont, midi_file});
    if (pid <= 0) return false;
    const bool connected = recorder.connect_from("anchor");
    int status = 0;
    for (int i = 0; i < 600 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
        sleep_ms(50);
    end_process(pid);
    sleep_ms(300);
    recorder.stop();
    return connected;
}

void print_row(const char* output, int period, const TJitter& j) {
    std::printf("| %-28s | %4d frames (%4.1f ms) | %3zu | %6.2f | %5.2f | %5.2f | %5.2f |\n", output, period,
                period * 1000.0 / sample_rate, j.notes, j.spacing, j.sd, j.p95, j.worst);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> periods = {256, 1024};
    int notes = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--notes") == 0) notes = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--periods") == 0) {
            periods.clear();
            for (char* p = std::strtok(argv[i + 1], ","); p; p = std::strtok(nullptr, ","))
                periods.push_back(std::atoi(p));
        }
    }
    const std::string soundfont = find_soundfont();
    if (soundfont.empty()) {
        std::fprintf(stderr, "no SoundFont installed\n");
        return 1;
    }
    // The synthesizer must play through the benchmark's JACK server, not a desktop sound server.
    ::setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    TMIDI_Container piece;
    fill_piece(piece, notes);
    const std::string midi_file =
        (std::filesystem::temp_directory_path() / "velutone_live_timing.mid").string();
    TMIDI_Out_File(midi_file).write_midi_file(piece);

    std::printf("| output | audio period | notes | spacing ms | sd ms | p95 ms | worst ms "
                "|\n|---|---|---|---|---|---|---|\n");
    for (int period : periods) {
        const std::string server =
            "velutone_bench_" + std::to_string(::getpid()) + "_" + std::to_string(period);
        ::setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
        pid_t jackd = spawn({"jackd", "-n", server, "-d", "dummy", "-r", std::to_string(sample_rate), "-p",
                             std::to_string(period)});
        sleep_ms(1000);
        {
            TRecorder recorder;
            if (!recorder.ok()) {
                std::fprintf(stderr, "the JACK server did not start\n");
                end_process(jackd);
                return 1;
            }
            if (play_live(piece, synth_port_name, recorder, "fluidsynth"))
                print_row("Velutone synthesizer", period, jitter(onsets(recorder.audio())));
            if (play_with_fluidsynth(midi_file, soundfont, recorder))
                print_row("fluidsynth playing the file", period, jitter(onsets(recorder.audio())));
            if (play_live(piece, "bench:midi_in", recorder, ""))
                print_row("JACK MIDI port (frame times)", period, jitter(recorder.midi_seconds()));
        }
        end_process(jackd);
    }
    std::filesystem::remove(midi_file);
    return 0;
}
