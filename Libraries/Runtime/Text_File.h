#pragma once
// Line-oriented text files as the program keeps them: written as UTF-8 with CR LF, read with CR LF or
// LF (a file that is not valid UTF-8 is taken as Latin-1), and saved through a temporary file in the
// same folder that replaces the target only once everything was written.
#include <string>
#include <string_view>
#include <vector>

// Reads a whole text into lines. A missing final line end is fine.
class TText_Reader {
public:
    // Raises EInOutError when the file cannot be read.
    static TText_Reader from_file(const std::string& path);
    static TText_Reader from_text(std::string_view text);

    bool eof() const { return next_ >= lines_.size(); }
    // The next line without its line end; an empty string at the end of the file.
    std::string read_line();
    // Whether only blanks and line ends remain after the lines read so far.
    bool rest_is_blank() const;
    // The line number (1-based) of the line read last.
    size_t line_number() const { return next_; }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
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

// Bytes of any file, read whole or written atomically (temporary file beside it, then rename).
std::string read_file_bytes(const std::string& path);
void write_file_atomically(const std::string& path, std::string_view bytes);

bool is_valid_utf8(std::string_view text);
std::string latin1_to_utf8(std::string_view text);
