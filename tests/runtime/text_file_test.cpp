/*
 * Reads text from memory through TText_Reader and writes it through TText_Writer. Covered are the
 * kinds of line end, the choice of character set for each line, looking ahead without reading on,
 * and saves that fail without leaving anything behind.
 */
#include "Exceptions.h"
#include "Text_File.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(TextFile, ReadsCrLfLfAndMissingFinalLineEnd) {
    auto reader = TText_Reader::from_text("a = 1\r\nb\n\nlast");
    std::vector<std::string> lines;
    while (!reader.eof()) lines.push_back(reader.read_line());
    EXPECT_EQ(lines, (std::vector<std::string>{"a = 1", "b", "", "last"}));
    // Reading past the end gives an empty line, not an error, so a loop must ask eof().
    EXPECT_EQ(reader.read_line(), "");
}

// Each line is decoded on its own: UTF-8 where it is UTF-8, else the 8-bit set of older files.
TEST(TextFile, LinesThatAreNotUtf8AreWindows1252) {
    // The last row splits its literal because the E of "Extended" is a hexadecimal digit and would
    // be drawn into the escape before it.
    struct Case {
        const char* raw;
        const char* line;
    } cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\x80 5", "\xE2\x82\xAC 5"}, // the euro sign, not a control character
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"\x81\x8D", "\xC2\x81\xC2\x8D"}, // codes the set leaves free
        {"\xEF\xBB\xBF"
         "Extended = On",
         "Extended = On"}, // a byte-order mark hides no key
    };
    for (const auto& c : cases)
        EXPECT_EQ(TText_Reader::from_text(c.raw).read_line(), c.line) << c.raw;
    // The first line is valid UTF-8 and stays as it is; the second is not and is converted. Both
    // end in the same word, so one old line does not spoil its neighbours.
    auto mixed = TText_Reader::from_text("Name = Gr\xC3\xBC\xC3\x9F\r\nOld = Gr\xFC\xDF\r\n");
    EXPECT_EQ(mixed.read_line(), "Name = Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(mixed.read_line(), "Old = Gr\xC3\xBC\xC3\x9F");
    // A sequence cut short, and below it a zero written in two bytes, which UTF-8 forbids.
    EXPECT_FALSE(is_valid_utf8("\xC3"));
    EXPECT_FALSE(is_valid_utf8("\xC0\x80"));
}

TEST(TextFile, RestIsBlankLooksOnlyAtWhatIsLeft) {
    auto reader = TText_Reader::from_text("a\n \t\nb\n\n  \n");
    EXPECT_FALSE(reader.rest_is_blank());
    reader.read_line();
    EXPECT_FALSE(reader.rest_is_blank());
    reader.read_line();
    // Peeking does not consume the line: the next read_line still takes "b".
    EXPECT_EQ(reader.peek_line(), "b");
    reader.read_line();
    EXPECT_TRUE(reader.rest_is_blank());
    // An empty line and one of blanks are left, so the rest is blank but the end is not reached.
    EXPECT_FALSE(reader.eof());
}

TEST(TextFile, SaveReplacesOnlyWhenComplete) {
    fs::path dir = fs::temp_directory_path() / ("velutone_text_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "piece.vlt").string();
    TText_Writer writer;
    writer.write_line("first");
    writer.save(path);
    // The writer ends lines with CR LF, whatever the platform.
    EXPECT_EQ(read_file_bytes(path), "first\r\n");
    EXPECT_THROW(write_file_atomically((dir / "missing" / "x.vlt").string(), "data"), EInOutError);
    // Only piece.vlt is there, so neither the save nor the failed attempt left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_THROW(read_file_bytes((dir / "nothing").string()), EInOutError);
    fs::remove_all(dir);
}
