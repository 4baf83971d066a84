// Writes the MIDI file of the longest piece (every note one unit long on 16 channels: a million
// events, 4.2 MB) with TMIDI_Out_File, and the same bytes with fwrite and with write + fsync +
// rename, alternately in one run; prints each one's fastest time and the ratios.
#include "Bench_Piece.h"
#include "MIDI_Out_File.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// Each round times four jobs one after another, and std::min keeps the fastest time of each over
// all rounds. The file's bytes are built once before the rounds and handed to both anchors, which
// therefore time output alone, while TMIDI_Out_File starts from the event list. Both anchors write
// to the same path, and the two files are removed after the last round.
constexpr int rounds = 15;

void plain_fwrite(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // fclose is checked as well, because it flushes what is still buffered and a write error may
    // show only there.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0)
        throw std::runtime_error("fwrite failed");
}

void write_fsync_rename(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The fsync comes before the rename, so the final name is given only to data already flushed.
    // A short write counts as a failure.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("write failed");
}

} // namespace

int main() {
    TMIDI_Container list;
    generate(list, {1});
    const std::string bytes = midi_file_bytes(list);
    const auto directory = std::filesystem::temp_directory_path();
    const std::string ours_path = (directory / "velutone_bench_ours.mid").string();
    const std::string anchor_path = (directory / "velutone_bench_anchor.mid").string();

    double ours = 1e300, in_memory = 1e300, fwrite_only = 1e300, synced = 1e300;
    for (int r = 0; r < rounds; ++r) {
        ours = std::min(ours, milliseconds([&] { TMIDI_Out_File(ours_path).write_midi_file(list); }));
        // Timed on its own, not subtracted from the figure above; freeing the string is included.
        in_memory = std::min(in_memory, milliseconds([&] { std::string built = midi_file_bytes(list); }));
        fwrite_only = std::min(fwrite_only, milliseconds([&] { plain_fwrite(anchor_path, bytes); }));
        synced = std::min(synced, milliseconds([&] { write_fsync_rename(anchor_path, bytes); }));
    }
    std::filesystem::remove(ours_path);
    std::filesystem::remove(anchor_path);

    std::printf("%d events, %zu bytes\n", list.count(), bytes.size());
    std::printf("TMIDI_Out_File            %8.2f ms\n", ours);
    std::printf("  of which the bytes      %8.2f ms\n", in_memory);
    // Above 1 means TMIDI_Out_File was slower: 12 ms against 8 ms prints 1.50.
    std::printf("fwrite                    %8.2f ms   ratio %.2f\n", fwrite_only, ours / fwrite_only);
    std::printf("write + fsync + rename    %8.2f ms   ratio %.2f\n", synced, ours / synced);
    return 0;
}
