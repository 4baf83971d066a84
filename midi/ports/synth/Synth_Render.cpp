/*
 * Renders a MIDI file held in memory to a finished audio file in two passes. render_audio drives
 * them: synthesize pulls stereo chunks out of the synthesizer, hands a copy of each to a loudness
 * meter on a second thread and appends the raw floats to a temporary file. What it measures is
 * carried in a TMeasurement, from which the gain and the length to keep are worked out. encode
 * then reads the same floats back, scales them and writes the chosen format to a second temporary
 * file. That file is renamed to the target as the last step before the report is filled in, so an
 * exception or a cancelling callback leaves an existing target as it was.
 */
#include "Synth_Render.h"

#include "Exceptions.h"
#include "Fluid_Instance.h"

#include <ebur128.h>
#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {
// The synthesizer's internal block: the file player moves on once per block.
constexpr int block_frames = 64;
// 4096 frames, about 93 ms at 44100 Hz. It must stay a multiple of block_frames, because
// synthesize divides a chunk into whole blocks to record their peaks.
constexpr int chunk_frames = 64 * block_frames;
// Sound below this (-60 dBFS in the written file) has died away.
constexpr double silence_level = 0.001;
// The tail after the last event is followed until the raw sound stays below this for
// tail_quiet_seconds, which leaves room for any normalising gain.
constexpr double raw_silence_level = 1e-6;
constexpr double tail_quiet_seconds = 0.5;
// Bounds the render when a voice never decays, for example a looped sample whose note is still
// held at the end of the file.
constexpr double longest_tail_seconds = 30;
// Normalising never lifts a piece by more than this: a nearly silent piece stays nearly silent.
constexpr double largest_gain_db = 30;

struct TPlayer_Deleter {
    void operator()(fluid_player_t* p) const {
        fluid_player_stop(p);
        delete_fluid_player(p);
    }
};
// ebur128_destroy wants the address of the pointer so that it can null it; here that is only the
// parameter's own copy.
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
    explicit TRender_Synth(const TRender_Options& options)
        : fluid_(options.soundfont, TSample_Loading::all_at_once, [&options](fluid_settings_t* settings) {
              fluid_settings_setnum(settings, "synth.sample-rate", options.sample_rate);
              fluid_settings_setnum(settings, "synth.gain", options.gain);
              // The player follows the rendered samples, not the wall clock: offline, as fast as it goes.
              fluid_settings_setstr(settings, "player.timing-source", "sample");
          }) {}
    // Both channels go into one buffer: left starts at index 0, right at index 1, each with a
    // stride of 2. The buffer must hold 2 * frames floats.
    void render(float* interleaved, int frames) {
        fluid_synth_write_float(synth(), frames, interleaved, 0, 2, interleaved, 1, 2);
    }
    fluid_synth_t* synth() { return fluid_.synth(); }

private:
    TFluid_Instance fluid_;
};

// What synthesize hands to the gain and length calculations. All values describe the raw samples,
// before any normalising gain.
struct TMeasurement {
    double loudness = -HUGE_VAL;
    double true_peak = 0;           // linear
    std::vector<float> block_peaks; // per block of block_frames, from the start
};

// Amplitude to decibels: 0.5 gives about -6.02. Zero gives minus infinity without reaching the
// logarithm.
double to_db(double linear) {
    return linear > 0 ? 20 * std::log10(linear) : -HUGE_VAL;
}

// A file beside the target, removed again unless kept.
class TTemporary_File {
public:
    // The file lies in the target's own directory, so that the rename in keep_as stays within one
    // file system. For "song.wav" the name is ".song.wav." plus six characters that mkstemp fills
    // in.
    explicit TTemporary_File(const std::string& beside) {
        const std::filesystem::path target(beside);
        path_ = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
        // mkstemp writes the final name into path_ itself and creates the file for its owner
        // alone, hence the wider mode set below: a mask of 022 gives 0644. The descriptor is
        // closed again because the users of the file open it by path.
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
    // If the rename throws, kept_ is still false and the destructor removes the temporary file.
    void keep_as(const std::string& target) {
        std::filesystem::rename(path_, target);
        kept_ = true;
    }

private:
    std::string path_;
    bool kept_ = false;
};

// False means cancel. Without a callback the answer is true, so such a render runs to its end.
bool report_progress(const TRender_Progress& progress, double fraction) {
    return !progress || progress(std::clamp(fraction, 0.0, 1.0));
}

// Handed to the player as the callback's untyped data pointer, so it must outlive the player. Bit
// 0 of muted stands for the event's channel 0.
struct TFiltered_Synth {
    fluid_synth_t* synth;
    std::uint16_t muted;
};

// Muted channels stay silent: their channel messages never reach the synthesizer.
int play_unless_muted(void* data, fluid_midi_event_t* event) {
    const auto* target = static_cast<const TFiltered_Synth*>(data);
    const int type = fluid_midi_event_get_type(event);
    const int channel = fluid_midi_event_get_channel(event);
    // Types 0x80 to 0xEF are the channel messages; anything from 0xF0 up passes through whatever
    // the mask says. With muted = 0x0200, an event on channel 9 gives 0x0200 >> 9 & 1 = 1 and is
    // swallowed, reported as handled so that the player carries on.
    if (type >= 0x80 && type < 0xF0 && channel >= 0 && channel < 16 && (target->muted >> channel & 1))
        return FLUID_OK;
    return fluid_synth_handle_midi_event(target->synth, event);
}

// EBU R 128 loudness and true peak, measured on a thread of its own: the true-peak meter's
// oversampling would otherwise cost the synthesis a tenth of its time.
class TLoudness_Meter {
public:
    explicit TLoudness_Meter(int sample_rate)
        : meter_(ebur128_init(2, static_cast<unsigned long>(sample_rate),
                              EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK)) {
        if (!meter_) throw std::bad_alloc();
        // Started last, when the meter and everything the worker waits on exist.
        worker_ = std::thread([this] { run(); });
    }
    ~TLoudness_Meter() { stop(); }
    TLoudness_Meter(const TLoudness_Meter&) = delete;
    TLoudness_Meter& operator=(const TLoudness_Meter&) = delete;

    // Interleaved stereo; waits while the meter is far behind, so memory stays bounded.
    void add(const float* samples, int frames) {
        std::unique_lock lock(mutex_);
        // At most 64 chunks wait here. At 4096 stereo frames of 4-byte floats, 32 KiB each, that
        // is about 2 MiB.
        room_.wait(lock, [this] { return pending_.size() < most_pending; });
        // A copy, since the caller reuses its buffer for the next chunk while this one still
        // waits.
        pending_.emplace_back(samples, samples + 2 * frames);
        work_.notify_one();
    }
    // Waits for everything added; the loudness in LUFS (-HUGE_VAL for silence) and the linear true peak.
    std::pair<double, double> finish() {
        // Joining the worker comes first: it drains the queue, and afterwards this thread alone
        // touches meter_, which no lock guards. No add may follow, as nobody would take the
        // samples out.
        stop();
        double loudness = -HUGE_VAL;
        // A failed measurement is treated like silence, which normalising_gain_db answers with no
        // gain.
        if (ebur128_loudness_global(meter_.get(), &loudness) != EBUR128_SUCCESS) loudness = -HUGE_VAL;
        double true_peak = 0;
        for (unsigned channel = 0; channel < 2; ++channel) {
            double peak = 0;
            if (ebur128_true_peak(meter_.get(), channel, &peak) == EBUR128_SUCCESS)
                true_peak = std::max(true_peak, peak);
        }
        return {loudness, true_peak};
    }

private:
    static constexpr std::size_t most_pending = 64;
    void run() {
        while (true) {
            std::vector<float> samples;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [this] { return !pending_.empty() || done_; });
                // The wait ends with an empty queue only when done_ is set, so chunks still queued
                // at stop() are measured before the thread ends.
                if (pending_.empty()) return;
                samples = std::move(pending_.front());
                pending_.pop_front();
                room_.notify_one();
            }
            // Outside the lock, so that add() can queue further chunks during the slow measuring.
            // The vector holds two floats per frame, hence the halved size.
            ebur128_add_frames_float(meter_.get(), samples.data(), samples.size() / 2);
        }
    }
    // Called by finish() and again by the destructor; the joinable test makes the second call
    // harmless. It also ends the worker when synthesize leaves early by cancelling or an
    // exception.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        work_.notify_one();
        if (worker_.joinable()) worker_.join();
    }
    std::unique_ptr<ebur128_state, TMeter_Deleter> meter_;
    std::mutex mutex_;
    std::condition_variable work_, room_;
    // Guarded by mutex_, as is done_.
    std::deque<std::vector<float>> pending_;
    bool done_ = false;
    std::thread worker_;
};

// Renders the piece into raw float samples while measuring it.
bool synthesize(const TRender_Piece& piece, const TRender_Options& options, std::FILE* raw,
                TMeasurement& result, const TRender_Progress& progress) {
    TRender_Synth synth(options);
    TFiltered_Synth target{synth.synth(), piece.muted_channels};
    // Declared after synth and target, and so destroyed before them: the player holds pointers to
    // both.
    std::unique_ptr<fluid_player_t, TPlayer_Deleter> player(new_fluid_player(synth.synth()));
    if (!player || fluid_player_set_playback_callback(player.get(), play_unless_muted, &target) != FLUID_OK ||
        fluid_player_add_mem(player.get(), piece.midi_file.data(), piece.midi_file.size()) != FLUID_OK ||
        fluid_player_play(player.get()) != FLUID_OK)
        throw EMIDI_Port_Error("The synthesizer could not read the piece");
    TLoudness_Meter meter(options.sample_rate);
    // 0.5 s at 44100 Hz is 344.5 blocks, rounded to 345.
    const std::int64_t quiet_blocks = std::llround(tail_quiet_seconds * options.sample_rate / block_frames);
    const std::int64_t longest_tail = std::llround(longest_tail_seconds * options.sample_rate);
    std::vector<float> chunk(2 * chunk_frames);
    std::int64_t quiet = 0;
    std::int64_t tail_frames = 0;
    while (true) {
        // While the file plays, whole runs of blocks at a time; the tail block by block, to find its end.
        const bool in_tail = fluid_player_get_status(player.get()) == FLUID_PLAYER_DONE;
        const int length = in_tail ? block_frames : chunk_frames;
        synth.render(chunk.data(), length);
        meter.add(chunk.data(), length);
        if (std::fwrite(chunk.data(), sizeof(float) * 2, static_cast<std::size_t>(length), raw) !=
            static_cast<std::size_t>(length))
            throw EInOutError("The disk is full: the piece could not be rendered");
        for (int block = 0; block < length / block_frames; ++block) {
            float peak = 0;
            for (int i = 2 * block * block_frames; i < 2 * (block + 1) * block_frames; ++i)
                peak = std::max(peak, std::fabs(chunk[static_cast<std::size_t>(i)]));
            // Entry n covers frames n * 64 to n * 64 + 63 of the raw file; audible_end relies on
            // no block being skipped.
            result.block_peaks.push_back(peak);
            // Counts consecutive quiet blocks, and one louder block starts it over. It also runs
            // while the file plays, so silence before the last event already counts towards the
            // tail.
            quiet = peak < raw_silence_level ? quiet + 1 : 0;
        }
        if (in_tail) tail_frames += length;
        if (in_tail && (quiet >= quiet_blocks || tail_frames >= longest_tail)) break;
        // Synthesis takes the first 0.7 of the progress and encode the rest. The tail has no known
        // length, so the fraction rests at 0.7 meanwhile.
        const int total = fluid_player_get_total_ticks(player.get());
        const double played =
            in_tail || total <= 0 ? 1.0 : double(fluid_player_get_current_tick(player.get())) / total;
        if (!report_progress(progress, 0.7 * played)) return false;
    }
    std::tie(result.loudness, result.true_peak) = meter.finish();
    return true;
}

// The smallest of three limits wins, and it may be negative. With a target of -16 LUFS and a
// ceiling of -1 dBFS, a piece at -23 LUFS with peak 0.5 (-6.02 dBFS) would need 7 dB but has room
// for 5.02, so it gets 5.02. Silence has no finite loudness and gets 0.
double normalising_gain_db(const TMeasurement& m, const TRender_Options& options) {
    if (!options.normalize || !std::isfinite(m.loudness) || m.true_peak <= 0) return 0;
    const double to_target = options.target_loudness - m.loudness;
    const double to_ceiling = options.peak_ceiling - to_db(m.true_peak);
    return std::min({to_target, to_ceiling, largest_gain_db});
}

// Where the written file stops sounding above silence_level.
std::int64_t audible_end(const TMeasurement& m, double gain) {
    // Walks back from the end, with gain as a linear factor. Peaks 0.3, 0.002, 0.0004 at gain 2:
    // the last becomes 0.0008 and is dropped, the second becomes 0.004 and stays, giving 2 blocks
    // or 128 frames. Quiet passages before that point are kept.
    std::size_t blocks = m.block_peaks.size();
    while (blocks > 0 && m.block_peaks[blocks - 1] * gain < silence_level)
        --blocks;
    return static_cast<std::int64_t>(blocks) * block_frames;
}

// Every type other than "wav" and "flac" becomes Ogg Vorbis, so an empty type must be turned away
// beforehand, as render_audio does.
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
    // Besides going back to the start, this is the repositioning C requires between writing and
    // reading the same stream.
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
    // Closed by hand because the last data is written out here and the deleter would drop the
    // error. release() keeps the deleter from closing it a second time.
    if (sf_close(file.release()) != 0) throw EInOutError("The audio file could not be completed");
    return true;
}
} // namespace

std::string audio_file_type(const std::string& path) {
    // Only the last extension counts: "a.wav.bak" has no known type, while "Song.OGG" gives "oga".
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".wav") return "wav";
    if (extension == ".flac") return "flac";
    if (extension == ".ogg" || extension == ".oga") return "oga";
    return {};
}

bool render_audio(const TRender_Piece& piece, const TRender_Options& options, const std::string& path,
                  TRender_Report& report, const TRender_Progress& progress) {
    const std::string type = audio_file_type(path);
    if (type.empty()) throw EInOutError("Unknown audio file type: " + path);
    // Declared before raw, so that the stream is closed before the file is removed.
    TTemporary_File samples(path);
    std::unique_ptr<std::FILE, TFile_Closer> raw(std::fopen(samples.path().c_str(), "w+b"));
    if (!raw) throw EInOutError("Cannot create a file beside " + path);
    TMeasurement measured;
    if (!synthesize(piece, options, raw.get(), measured, progress)) return false;
    const double gain_db = normalising_gain_db(measured, options);
    const double gain = std::pow(10.0, gain_db / 20);
    // A silent piece still becomes a file of one frame.
    const std::int64_t frames = std::max<std::int64_t>(audible_end(measured, gain), 1);

    TTemporary_File encoded(path);
    if (!encode(raw.get(), frames, gain, options, type, encoded.path(), progress)) return false;
    encoded.keep_as(path);
    // Filled in only on success. A gain in dB adds directly to loudness and peak, so nothing is
    // measured again.
    report.loudness_before = measured.loudness;
    report.peak_before = to_db(measured.true_peak);
    report.gain_db = gain_db;
    report.loudness_after = measured.loudness + gain_db;
    report.peak_after = report.peak_before + gain_db;
    report.frames = frames;
    return true;
}
