/*
 * Reads the machine's memory figures and formats numbers for display. memory_status() fetches the
 * text and parse_meminfo() works on that text alone; a failure in either comes back as an empty
 * optional.
 */
#include "About_Figures.h"

#include <fstream>
#include <sstream>

namespace {

std::optional<std::uint64_t> meminfo_value(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The match must start the line and include the colon, so a longer key with the same
        // beginning is passed over.
        if (line.rfind(key + ":", 0) != 0) continue;
        std::istringstream value(line.substr(key.size() + 1));
        std::uint64_t kb = 0;
        if (value >> kb) return kb;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<TMemory_Status> parse_meminfo(const std::string& text) {
    auto total = meminfo_value(text, "MemTotal");
    auto available = meminfo_value(text, "MemAvailable");
    if (!available) available = meminfo_value(text, "MemFree");
    // A zero total would divide by zero below, and available above total would wrap the unsigned
    // subtraction.
    if (!total || !available || *total == 0 || *available > *total) return std::nullopt;
    TMemory_Status status;
    status.total_kb = *total;
    // Multiplying first keeps the fraction until the division, which rounds down: total 16000,
    // available 5000 gives 1100000 / 16000 = 68.
    status.load_percent = static_cast<int>((*total - *available) * 100 / *total);
    return status;
}

std::optional<TMemory_Status> memory_status() {
    std::ifstream file("/proc/meminfo");
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return parse_meminfo(text.str());
}

std::string format_kilobytes(std::uint64_t kb) {
    const std::string digits = std::to_string(kb);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For "16384256" commas go in before indexes 2 and 5, where 6 and 3 digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped + " KB";
}

std::string format_percent(int percent) {
    return std::to_string(percent) + " %";
}

std::string version_line(const std::string& version) {
    return "File Version: " + version;
}
