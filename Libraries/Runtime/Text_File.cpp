/*
 * Loads and saves text whose lines may be UTF-8 or Windows-1252, and hands it on as UTF-8.
 * read_file_bytes fetches the raw bytes, and for_each_decoded_line splits them and picks the
 * encoding of each line. decode_text joins the lines again with their own line ends, while
 * TText_Reader stores them without and steps through them with next_. Failures on the way in or
 * out surface as EInOutError with the path and the system's error text.
 */
#include "Text_File.h"

#include "Exceptions.h"
#include "Saved_File.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

[[noreturn]] void io_error(const std::string& what, const std::string& path, int error_number) {
    throw EInOutError(what + " \"" + path + "\": " + std::strerror(error_number));
}

// Windows-1252 at 0x80..0x9F; the five codes it leaves free keep their Latin-1 meaning.
constexpr std::array<char16_t, 32> windows1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to three bytes, enough for a 16-bit code that is no surrogate: 0xE9 becomes C3 A9 and
// 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, char16_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool is_blank_line(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

} // namespace

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra;
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and lead bytes above 0xF4 would
        // pass U+10FFFF, so neither is accepted.
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        // The remaining size includes the lead byte, so a sequence cut short by the end of the
        // text fails before the loop reads past it.
        if (text.size() - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string windows1252_to_utf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // Outside 0x80..0x9F the byte value is already the Unicode code.
        append_utf8(result, c >= 0x80 && c < 0xA0 ? windows1252_high[c - 0x80] : char16_t{c});
    }
    return result;
}

namespace {

// Calls take(line, line_end) for each line of the text, decoded on its own: one stray 8-bit letter
// must not garble the UTF-8 of every other line.
template <class F> void for_each_decoded_line(std::string_view raw, F&& take) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // A mark left in place would become part of the first line.
    if (raw.substr(0, byte_order_mark.size()) == byte_order_mark) raw.remove_prefix(byte_order_mark.size());
    size_t start = 0;
    // A final newline does not add an empty line: "a\n" gives one line, "a\n\n" two, and an empty
    // text none.
    while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string_view::npos) end = raw.size();
        size_t stop = end;
        // The carriage return moves from the line to its line end, so "a\r\n" is passed on as "a"
        // and "\r\n".
        if (stop > start && raw[stop - 1] == '\r') --stop;
        std::string_view line = raw.substr(start, stop - start);
        // On a last line without a newline the requested length runs one past the text, and substr
        // shortens it.
        take(is_valid_utf8(line) ? std::string(line) : windows1252_to_utf8(line),
             raw.substr(stop, end + 1 - stop));
        start = end + 1;
    }
}

} // namespace

// Line ends come through unchanged, mixed ones too; a leading byte order mark does not.
std::string decode_text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for_each_decoded_line(bytes, [&](std::string&& line, std::string_view line_end) {
        text += line;
        text += line_end;
    });
    return text;
}

TText_Reader TText_Reader::from_file(const std::string& path) {
    return from_text(read_file_bytes(path));
}

TText_Reader TText_Reader::from_text(std::string_view raw) {
    TText_Reader reader;
    for_each_decoded_line(raw, [&](std::string&& line, std::string_view) {
        reader.lines_.push_back(std::move(line));
        // Keeps the position just after the last line with content, so blank lines between others
        // still count as content.
        if (!is_blank_line(reader.lines_.back())) reader.content_end_ = reader.lines_.size();
    });
    return reader;
}

bool TText_Reader::rest_is_blank() const {
    return next_ >= content_end_;
}

std::string TText_Reader::read_line() {
    // Past the end the result looks like an empty line; a caller that must tell them apart asks
    // eof() first.
    if (eof()) return {};
    return lines_[next_++];
}

void TText_Writer::save(const std::string& path) const { write_file_atomically(path, text_); }

std::string read_file_bytes(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) io_error("Cannot open file", path, error.value());
    // The type is checked before opening, because a directory may open as a stream and fail only
    // on reading, and a pipe could block.
    if (!fs::is_regular_file(status))
        io_error("Cannot open file", path, fs::is_directory(status) ? EISDIR : EINVAL);
    const std::uintmax_t length = fs::file_size(path, error);
    // The limit is tested before reading, so an oversized file is never loaded; if the size cannot
    // be found, reading goes ahead.
    if (!error && length > largest_text_file) io_error("Cannot open file", path, EFBIG);
    std::ifstream in(path, std::ios::binary);
    // Streams need not set errno, hence the fallback code.
    if (!in) io_error("Cannot open file", path, errno ? errno : ENOENT);
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file sets the fail state of content, not of in, so it is returned as an empty
    // string.
    if (in.bad()) io_error("Cannot read file", path, errno ? errno : EIO);
    return content.str();
}

void write_file_atomically(const std::string& path, std::string_view bytes) {
    if (std::optional<TSave_Failure> failed = save_file_contents(path, bytes))
        io_error(failed->what, path, failed->error_number);
}
