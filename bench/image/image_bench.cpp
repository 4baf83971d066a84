// Wall time of `velutone-cli image Mandelbrot --width 1920 --height 1080` as a whole process against
// the plain all-core loop of image_anchor, run alternately; prints each one's fastest and the ratio.
//   image_bench [rounds [CLI...]]   (default 15 rounds; CLI: other velutone-cli programs to time in the same
//                                    rounds, e.g. an older one)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// Times whole child processes: run_ms spawns one, waits for its end and returns the elapsed
// milliseconds, so process start and exit count too. main folds these times into a running minimum
// per program and divides by the anchor's only after the last round. A child that fails throws out
// of run_ms, which ends the run with status 1 and no figures.
extern char** environ;

namespace {

double run_ms(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers borrow from arguments, which must outlive the spawn.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child;
    // posix_spawn takes argv[0] as a path and does not search PATH.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    // A failed run could end early and win as the fastest, so it must never return a time.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(arguments[0] + " failed");
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0 from atoi, raised here to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<std::string> programs = {VELUTONE_CLI};
    for (int k = 2; k < argc; ++k)
        programs.emplace_back(argv[k]);
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/image_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    const std::string picture = std::string(folder) + "/mandelbrot.png";
    std::vector<double> best(programs.size(), 1e300);
    double best_anchor = 1e300;
    try {
        for (int r = 0; r < rounds; ++r) {
            for (size_t p = 0; p < programs.size(); ++p)
                best[p] = std::min(best[p], run_ms({programs[p], "image", "Mandelbrot", "--width", "1920",
                                                    "--height", "1080", "-o", picture}));
            best_anchor = std::min(best_anchor, run_ms({IMAGE_ANCHOR}));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "image_bench: %s\n", error.what());
        return 1;
    }
    std::printf("plain all-core loop: %.1f ms (fastest of %d)\n", best_anchor, rounds);
    // A best of 150 ms against an anchor of 100 ms prints ratio 1.50.
    for (size_t p = 0; p < programs.size(); ++p)
        std::printf("%s image Mandelbrot 1920 x 1080: %.1f ms, ratio %.2f\n", programs[p].c_str(), best[p],
                    best[p] / best_anchor);
    // rmdir removes only an empty folder, so the picture goes first.
    std::remove(picture.c_str());
    rmdir(folder);
    return 0;
}
