#pragma once
// Line-oriented text files as the program keeps them: written as UTF-8 with CR LF, read with CR LF or
// LF (a line that is not valid UTF-8 is taken as Windows-1252, the 8-bit set of older files), and
// saved through a temporary file in the same folder that replaces the target only once everything was
// written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// No file the program reads as a whole is larger: what is beyond is not one of its files, and reading
// it would only exhaust the memory.
constexpr std::uintmax_t largest_text_file = 256u * 1024u * 1024u;

// Reads a whole text into lines. A missing final line end is fine.
class TText_Reader {
public:
    // Raises EInOutError when the file cannot be read. A leading UTF-8 byte-order mark is skipped.
    static TText_Reader from_file(const std::string& path);
    static TText_Reader from_text(std::string_view text);

    bool eof() const { return next_ >= lines_.size(); }
    // The next line without its line end; an empty string at the end of the file.
    std::string read_line();
    // The line read_line would give, left unread.
    std::string_view peek_line() const {
        return eof() ? std::string_view() : std::string_view(lines_[next_]);
    }
    // Whether only blanks and line ends remain after the lines read so far.
    bool rest_is_blank() const;
    // The line number (1-based) of the line read last.
    size_t line_number() const { return next_; }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    // One past the last line that holds more than blanks, so that rest_is_blank costs nothing.
    size_t content_end_ = 0;
};

// Collects text in memory; save() writes it to a file atomically.
class TText_Writer {
public:
    void write(std::string_view text) { text_.append(text); }
    void write_line(std::string_view line = {}) {
        text_.append(line);
        text_.append("\r\n");
    }
    const std::string& text() const { return text_; }
    // Raises EInOutError when the file cannot be created or written; the previous file then stays.
    void save(const std::string& path) const;

private:
    std::string text_;
};

// Bytes of any file, read whole or written atomically (temporary file beside it, then rename). Only a
// regular file of at most largest_text_file bytes is read: a FIFO or a device would block or never end.
std::string read_file_bytes(const std::string& path);
// Replaces the file as a whole: through a symbolic link its target is written, the target's mode (and,
// where the process may, its owner) is kept, and where no temporary file can be made beside it the file
// is written in place. A file the user may not write is refused, never replaced.
void write_file_atomically(const std::string& path, std::string_view bytes);

bool is_valid_utf8(std::string_view text);
std::string windows1252_to_utf8(std::string_view text);
// The bytes of a text file as UTF-8, as TText_Reader reads them: without a byte-order mark, each line
// that is not UTF-8 taken as Windows-1252; line ends are kept.
std::string decode_text(std::string_view bytes);
