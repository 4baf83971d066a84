#include "Text_File.h"

#include "Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void io_error(const std::string& what, const std::string& path, int error_number) {
    throw EInOutError(what + " \"" + path + "\": " + std::strerror(error_number));
}

} // namespace

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra;
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string latin1_to_utf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            result.push_back(ch);
        } else {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

TText_Reader TText_Reader::from_file(const std::string& path) { return from_text(read_file_bytes(path)); }

TText_Reader TText_Reader::from_text(std::string_view raw) {
    std::string decoded = is_valid_utf8(raw) ? std::string(raw) : latin1_to_utf8(raw);
    TText_Reader reader;
    size_t start = 0;
    while (start < decoded.size()) {
        size_t end = decoded.find('\n', start);
        if (end == std::string::npos) end = decoded.size();
        size_t stop = end;
        if (stop > start && decoded[stop - 1] == '\r') --stop;
        reader.lines_.emplace_back(decoded, start, stop - start);
        start = end + 1;
    }
    return reader;
}

bool TText_Reader::rest_is_blank() const {
    for (size_t i = next_; i < lines_.size(); ++i)
        for (char c : lines_[i])
            if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

std::string TText_Reader::read_line() {
    if (eof()) return {};
    return lines_[next_++];
}

void TText_Writer::save(const std::string& path) const { write_file_atomically(path, text_); }

std::string read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) io_error("Cannot open file", path, errno ? errno : ENOENT);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) io_error("Cannot read file", path, errno ? errno : EIO);
    return content.str();
}

void write_file_atomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> temp_name(pattern.begin(), pattern.end());
    temp_name.push_back('\0');
    int fd = mkstemp(temp_name.data());
    if (fd < 0) io_error("Cannot create file", path, errno);
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            int error_number = errno;
            ::close(fd);
            ::unlink(temp_name.data());
            io_error("Cannot write file", path, error_number);
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int error_number = errno;
        ::unlink(temp_name.data());
        io_error("Cannot write file", path, error_number);
    }
    // mkstemp creates the file 0600; a saved document gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temp_name.data(), 0666 & ~mask);
    if (std::rename(temp_name.data(), path.c_str()) != 0) {
        int error_number = errno;
        ::unlink(temp_name.data());
        io_error("Cannot write file", path, error_number);
    }
}
