// Times the start of the windowed program against a minimal Qt Widgets window, in turns, in the same
// run: from just before the process is spawned to the first paint of its first window and of its main
// window (both programs print those moments on the monotonic clock, see First_Paint_Report).
//   startup_bench [--runs N] [PROGRAM...]     (default: the velutone of this build; several programs,
//                                               e.g. a build from before a change, are timed side by side)
// Run it with QT_QPA_PLATFORM=offscreen or under an X server (DISPLAY). Each start gets empty settings
// folders, so every run is a first start.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each round starts the minimal window and then every program under test, one process at a time.
// start_once() spawns the process, collects the paint times it prints through a pipe and turns
// them into milliseconds since the spawn. TSeries gathers these per program and counts failed
// starts apart, so they don't enter the figures. After the last round, the minimum and median of
// each series are printed as ratios to those of the minimal window.
extern char** environ;

namespace {

// Must be the clock the started programs use for their own stamps, since start_once() subtracts
// one from the other.
long long now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// All times count from the moment just before the spawn.
struct TStart {
    double first_window_ms = 0; // whichever window painted first (the splash, for the program)
    double last_window_ms = 0;  // the window the program reports last (its main window)
    double exit_ms = 0;
    std::string first_window;
};

class TScratch_Folder {
public:
    TScratch_Folder() {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char pattern[] = "/tmp/startup_bench.XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error(std::string("mkdtemp: ") + std::strerror(errno));
        path_ = pattern;
    }
    ~TScratch_Folder() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> environment_with(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        std::string line = *entry;
        const std::string key = line.substr(0, line.find('='));
        // Leaves out inherited entries that are overridden, so no name appears twice in the new
        // environment.
        if (!overrides.count(key)) result.push_back(line);
    }
    for (const auto& [key, value] : overrides)
        result.push_back(key + "=" + value);
    return result;
}

// The pointers lead into the strings themselves, so the vector must outlive their use and stay
// unchanged meanwhile. The closing null marks the end, as posix_spawn expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Reads "NAME NANOSECONDS" lines until the program closes its output; nullopt when it hangs or fails.
std::optional<TStart> start_once(const std::string& program, const std::vector<std::string>& arguments) {
    // Declared first, so the folders last until the function returns, after the process has been
    // waited for.
    TScratch_Folder config, data;
    std::vector<std::string> env =
        environment_with({{"XDG_CONFIG_HOME", config.path()}, {"XDG_DATA_HOME", data.path()}});
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv_pointers = pointers(argv);
    auto env_pointers = pointers(env);
    pid_t pid = 0;
    // Taken after all preparation, so only the spawn and what follows it count.
    const long long started = now_ns();
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv_pointers.data(), env_pointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or read() would never report the end of the
    // output and each start would run into the deadline.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        // posix_spawn returns the error number itself, so errno is not consulted.
        std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        return std::nullopt;
    }
    std::string text;
    // One limit of 60 seconds for the whole start; the time left is worked out anew before each
    // poll, so steady output does not extend it.
    const long long deadline = started + 60'000'000'000LL;
    bool hung = false;
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        const long long left_ms = (deadline - now_ns()) / 1'000'000;
        // A timeout (0) and a poll error (negative) are both treated as a hang.
        if (left_ms <= 0 || poll(&ready, 1, static_cast<int>(left_ms)) <= 0) {
            hung = true;
            break;
        }
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    // Has to come before waitpid, which would otherwise wait on a process that may never end.
    if (hung) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const long long ended = now_ns();
    // Paint times from a process that crashed or returned nonzero are thrown away, even if
    // complete.
    if (hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s %s\n", program.c_str(), hung ? "hung" : "failed");
        return std::nullopt;
    }
    TStart start;
    start.exit_ms = (ended - started) / 1e6;
    bool any = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        // Splits at the last blank, so a window name may itself contain blanks.
        const size_t blank = line.rfind(' ');
        if (blank == std::string::npos) continue;
        // With started at 5000000000, the line "Minimal 5120000000" gives 120 ms.
        const double ms = (std::atoll(line.c_str() + blank + 1) - started) / 1e6;
        // The earliest and latest times are picked by value, so the order of the lines does not
        // matter.
        if (!any || ms < start.first_window_ms) {
            start.first_window_ms = ms;
            start.first_window = line.substr(0, blank);
        }
        start.last_window_ms = std::max(start.last_window_ms, ms);
        any = true;
    }
    // A clean exit without a single paint line still counts as a failed start.
    if (!any) return std::nullopt;
    return start;
}

struct TFigures {
    double min = 0, median = 0;
};

// Takes a copy to sort and needs at least one value. Nine values give the fifth as median, four
// give the mean of the second and third.
TFigures figures(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return {values.front(), n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2};
}

// The three vectors grow together, one entry per successful start, so checking first for emptiness
// answers for all of them.
struct TSeries {
    explicit TSeries(std::string name) : program(std::move(name)) {}

    std::string program;
    std::vector<double> first, last, exit;
    std::string first_window;
    int failures = 0;

    void add(const std::optional<TStart>& start) {
        if (!start) {
            ++failures;
            return;
        }
        first.push_back(start->first_window_ms);
        last.push_back(start->last_window_ms);
        exit.push_back(start->exit_ms);
        first_window = start->first_window;
    }
};

// A ratio above 1 means slower than the anchor: a median of 300 ms against 120 ms prints 2.50x.
// Neither series may be empty.
void print_row(const char* what, const std::vector<double>& values, const std::vector<double>& anchor) {
    const TFigures mine = figures(values), base = figures(anchor);
    std::printf("  %-26s min %8.1f ms  median %8.1f ms  ratio min %5.2fx  median %5.2fx\n", what, mine.min,
                mine.median, mine.min / base.min, mine.median / base.median);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 9;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            programs.push_back(argument);
    }
    if (programs.empty()) programs.push_back(VELUTONE_PROGRAM);

    TSeries anchor(MINIMAL_WINDOW);
    std::vector<TSeries> series;
    for (const std::string& program : programs)
        series.emplace_back(program);
    // In turns, so that a burst of load on the machine falls on every program alike.
    for (int run = 0; run < runs; ++run) {
        anchor.add(start_once(MINIMAL_WINDOW, {"--first-paint"}));
        for (TSeries& s : series)
            s.add(start_once(s.program, {"--first-paint"}));
    }
    // Without a single anchor time there is nothing to divide by, so no table is printed.
    if (anchor.first.empty()) {
        std::fprintf(stderr, "startup_bench: the minimal window never painted\n");
        return 1;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start to first paint, %d runs each, platform %s\n", runs,
                platform ? platform : (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "default"));
    const TFigures base = figures(anchor.first), base_exit = figures(anchor.exit);
    std::printf("minimal Qt Widgets window    min %8.1f ms  median %8.1f ms  (to exit: median %.1f ms)\n",
                base.min, base.median, base_exit.median);
    for (const TSeries& s : series) {
        std::printf("%s%s\n", s.program.c_str(),
                    s.failures ? (" (" + std::to_string(s.failures) + " failed starts)").c_str() : "");
        // A program that never started properly gets its heading with the failure count, but no
        // rows.
        if (s.first.empty()) continue;
        print_row(("first window (" + s.first_window + ")").c_str(), s.first, anchor.first);
        // Set against the same anchor as the row above, the minimal program's first paint; only
        // the exit row uses the anchor's exit times.
        print_row("main window", s.last, anchor.first);
        print_row("to exit", s.exit, anchor.exit);
    }
    return 0;
}
