#pragma once
// The About box's figures without its widgets: the version line, the machine's memory, the owner.
#include <cstdint>
#include <optional>
#include <string>

struct TMemory_Status {
    std::uint64_t total_kb = 0;
    int load_percent = 0; // the share of memory in use, 0..100
};

// From the text of /proc/meminfo: MemTotal, and MemAvailable (MemFree on old kernels); nothing when
// the text lacks them.
std::optional<TMemory_Status> parse_meminfo(const std::string& text);
// The system's figures now; nothing when they cannot be read.
std::optional<TMemory_Status> memory_status();

// "#,### KB": 16384256 gives "16,384,256 KB".
std::string format_kilobytes(std::uint64_t kb);
// "%d %%": 42 gives "42 %".
std::string format_percent(int percent);
// "File Version: " and the version the build was made with.
std::string version_line(const std::string& version);
