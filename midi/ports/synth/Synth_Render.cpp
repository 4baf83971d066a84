#include "Synth_Render.h"

#include "Exceptions.h"
#include "Fluid_Messages.h"

#include <ebur128.h>
#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Events take effect at the start of the synthesizer's internal blocks (64 frames, 1.5 ms at
// 44.1 kHz), as in the library's own MIDI file player; between events whole runs of blocks are
// rendered in one call.
constexpr int block_frames = 64;
constexpr int chunk_frames = 64 * block_frames;
// Sound below this (-60 dBFS in the written file) has died away.
constexpr double silence_level = 0.001;
// The tail after the last event is followed until the raw sound stays below this for
// tail_quiet_seconds, which leaves room for any normalising gain.
constexpr double raw_silence_level = 1e-6;
constexpr double tail_quiet_seconds = 0.5;
constexpr double longest_tail_seconds = 30;
// Normalising never lifts a piece by more than this: a nearly silent piece stays nearly silent.
constexpr double largest_gain_db = 30;

void quiet_log(int, const char*, void*) {}

struct TSettings_Deleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct TSynth_Deleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct TMeter_Deleter {
    void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
};
struct TFile_Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct TSound_File_Closer {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

class TRender_Synth {
public:
    explicit TRender_Synth(const TRender_Options& options) {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quiet_log, nullptr);
        settings_.reset(new_fluid_settings());
        fluid_settings_setnum(settings_.get(), "synth.sample-rate", options.sample_rate);
        fluid_settings_setnum(settings_.get(), "synth.gain", options.gain);
        synth_.reset(new_fluid_synth(settings_.get()));
        if (!synth_ || fluid_synth_sfload(synth_.get(), options.soundfont.c_str(), 1) == FLUID_FAILED)
            throw EMIDI_Port_Error("The SoundFont " + options.soundfont + " could not be loaded");
    }
    void render(float* interleaved, int frames) {
        fluid_synth_write_float(synth_.get(), frames, interleaved, 0, 2, interleaved, 1, 2);
    }
    void send(const TTimed_Message& m) { send_to_fluid_synth(synth_.get(), m.status, m.data1, m.data2); }

private:
    std::unique_ptr<fluid_settings_t, TSettings_Deleter> settings_;
    std::unique_ptr<fluid_synth_t, TSynth_Deleter> synth_;
};

struct TMeasurement {
    double loudness = -HUGE_VAL;
    double true_peak = 0;          // linear
    std::vector<float> tail_peaks; // per block after the last event
    std::int64_t tail_start = 0;   // first frame of the tail
    std::int64_t frames = 0;       // rendered
};

double to_db(double linear) {
    return linear > 0 ? 20 * std::log10(linear) : -HUGE_VAL;
}

// A file beside the target, removed again unless kept.
class TTemporary_File {
public:
    explicit TTemporary_File(const std::string& beside) {
        const std::filesystem::path target(beside);
        path_ = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        const int fd = mkstemp(path_.data());
        if (fd < 0) throw EInOutError("Cannot create a file beside " + beside);
        // The finished file gets the mode a new file of the user's would get.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
    }
    ~TTemporary_File() {
        if (!kept_) std::remove(path_.c_str());
    }
    TTemporary_File(const TTemporary_File&) = delete;
    TTemporary_File& operator=(const TTemporary_File&) = delete;
    const std::string& path() const { return path_; }
    void keep_as(const std::string& target) {
        std::filesystem::rename(path_, target);
        kept_ = true;
    }

private:
    std::string path_;
    bool kept_ = false;
};

bool report_progress(const TRender_Progress& progress, double fraction) {
    return !progress || progress(std::clamp(fraction, 0.0, 1.0));
}

// Renders the piece into raw float samples while measuring it.
bool synthesize(const std::vector<TTimed_Message>& messages, double microseconds_per_unit,
                const TRender_Options& options, std::FILE* raw, TMeasurement& result,
                const TRender_Progress& progress) {
    TRender_Synth synth(options);
    std::unique_ptr<ebur128_state, TMeter_Deleter> meter(ebur128_init(
        2, static_cast<unsigned long>(options.sample_rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK));
    if (!meter) throw std::bad_alloc();
    const double frames_per_unit = microseconds_per_unit * options.sample_rate / 1e6;
    // An event due inside a block takes effect at the next block start.
    auto due_frame = [&](const TTimed_Message& m) {
        const auto frame = std::llround(m.time * frames_per_unit);
        return (frame + block_frames - 1) / block_frames * block_frames;
    };
    const std::int64_t last = messages.empty() ? 0 : due_frame(messages.back());
    const std::int64_t quiet_blocks = std::llround(tail_quiet_seconds * options.sample_rate / block_frames);
    const std::int64_t longest_tail = std::llround(longest_tail_seconds * options.sample_rate);
    std::vector<float> chunk(2 * chunk_frames);
    std::size_t next = 0;
    std::int64_t frame = 0;
    std::int64_t quiet = 0;
    while (true) {
        while (next < messages.size() && due_frame(messages[next]) <= frame)
            synth.send(messages[next++]);
        const bool in_tail = next == messages.size();
        std::int64_t length =
            in_tail ? block_frames : std::min<std::int64_t>(chunk_frames, due_frame(messages[next]) - frame);
        synth.render(chunk.data(), static_cast<int>(length));
        ebur128_add_frames_float(meter.get(), chunk.data(), static_cast<std::size_t>(length));
        if (std::fwrite(chunk.data(), sizeof(float) * 2, static_cast<std::size_t>(length), raw) !=
            static_cast<std::size_t>(length))
            throw EInOutError("The disk is full: the piece could not be rendered");
        if (in_tail) {
            if (result.tail_peaks.empty()) result.tail_start = frame;
            float peak = 0;
            for (int i = 0; i < 2 * block_frames; ++i)
                peak = std::max(peak, std::fabs(chunk[static_cast<std::size_t>(i)]));
            result.tail_peaks.push_back(peak);
            quiet = peak < raw_silence_level ? quiet + 1 : 0;
        }
        frame += length;
        if (in_tail && (quiet >= quiet_blocks || frame - last >= longest_tail)) break;
        if (!report_progress(progress, 0.7 * std::min(frame, last) / std::max<std::int64_t>(1, last)))
            return false;
    }
    result.frames = frame;
    if (ebur128_loudness_global(meter.get(), &result.loudness) != EBUR128_SUCCESS)
        result.loudness = -HUGE_VAL;
    for (unsigned channel = 0; channel < 2; ++channel) {
        double peak = 0;
        if (ebur128_true_peak(meter.get(), channel, &peak) == EBUR128_SUCCESS)
            result.true_peak = std::max(result.true_peak, peak);
    }
    return true;
}

double normalising_gain_db(const TMeasurement& m, const TRender_Options& options) {
    if (!options.normalize || !std::isfinite(m.loudness) || m.true_peak <= 0) return 0;
    const double to_target = options.target_loudness - m.loudness;
    const double to_ceiling = options.peak_ceiling - to_db(m.true_peak);
    return std::min({to_target, to_ceiling, largest_gain_db});
}

// Where the written file stops sounding above silence_level.
std::int64_t audible_end(const TMeasurement& m, double gain) {
    std::size_t blocks = m.tail_peaks.size();
    while (blocks > 0 && m.tail_peaks[blocks - 1] * gain < silence_level)
        --blocks;
    return m.tail_start + static_cast<std::int64_t>(blocks) * block_frames;
}

int sound_file_format(const std::string& type) {
    if (type == "wav") return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (type == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
}

bool encode(std::FILE* raw, std::int64_t frames, double gain, const TRender_Options& options,
            const std::string& type, const std::string& path, const TRender_Progress& progress) {
    SF_INFO info{};
    info.samplerate = options.sample_rate;
    info.channels = 2;
    info.format = sound_file_format(type);
    std::unique_ptr<SNDFILE, TSound_File_Closer> file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) throw EInOutError(std::string("The audio file could not be written: ") + sf_strerror(nullptr));
    // Vorbis at quality 0.6 (about 190 kbit/s for music): transparent for most listeners.
    double quality = 0.6;
    if (type == "oga") sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    std::rewind(raw);
    std::vector<float> chunk(2 * chunk_frames);
    for (std::int64_t done = 0; done < frames;) {
        const auto length = static_cast<std::size_t>(std::min<std::int64_t>(chunk_frames, frames - done));
        if (std::fread(chunk.data(), sizeof(float) * 2, length, raw) != length)
            throw EInOutError("The rendered piece could not be read back");
        for (std::size_t i = 0; i < 2 * length; ++i)
            chunk[i] = static_cast<float>(chunk[i] * gain);
        if (sf_writef_float(file.get(), chunk.data(), static_cast<sf_count_t>(length)) !=
            static_cast<sf_count_t>(length))
            throw EInOutError(std::string("The audio file could not be written: ") + sf_strerror(file.get()));
        done += static_cast<std::int64_t>(length);
        if (!report_progress(progress, 0.7 + 0.3 * done / frames)) return false;
    }
    if (sf_close(file.release()) != 0) throw EInOutError("The audio file could not be completed");
    return true;
}
} // namespace

std::string audio_file_type(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return "wav";
    if (extension == ".flac") return "flac";
    if (extension == ".ogg" || extension == ".oga") return "oga";
    return {};
}

bool render_audio(const std::vector<TTimed_Message>& messages, double microseconds_per_unit,
                  const TRender_Options& options, const std::string& path, TRender_Report& report,
                  const TRender_Progress& progress) {
    const std::string type = audio_file_type(path);
    if (type.empty()) throw EInOutError("Unknown audio file type: " + path);
    TTemporary_File samples(path);
    std::unique_ptr<std::FILE, TFile_Closer> raw(std::fopen(samples.path().c_str(), "w+b"));
    if (!raw) throw EInOutError("Cannot create a file beside " + path);
    TMeasurement measured;
    if (!synthesize(messages, microseconds_per_unit, options, raw.get(), measured, progress)) return false;
    const double gain_db = normalising_gain_db(measured, options);
    const double gain = std::pow(10.0, gain_db / 20);
    const std::int64_t frames = std::max<std::int64_t>(audible_end(measured, gain), 1);

    TTemporary_File encoded(path);
    if (!encode(raw.get(), frames, gain, options, type, encoded.path(), progress)) return false;
    encoded.keep_as(path);
    report.loudness_before = measured.loudness;
    report.peak_before = to_db(measured.true_peak);
    report.gain_db = gain_db;
    report.loudness_after = measured.loudness + gain_db;
    report.peak_after = report.peak_before + gain_db;
    report.frames = frames;
    return true;
}
