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
    EXPECT_EQ(reader.read_line(), "");
}

TEST(TextFile, Latin1FallbackKeepsAccents) {
    auto reader = TText_Reader::from_text("caf\xE9");
    EXPECT_EQ(reader.read_line(), "caf\xC3\xA9");
    auto utf8 = TText_Reader::from_text("caf\xC3\xA9");
    EXPECT_EQ(utf8.read_line(), "caf\xC3\xA9");
    EXPECT_FALSE(is_valid_utf8("\xC3"));
    EXPECT_FALSE(is_valid_utf8("\xC0\x80"));
}

TEST(TextFile, SaveReplacesOnlyWhenComplete) {
    fs::path dir = fs::temp_directory_path() / ("velutone_text_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string path = (dir / "piece.vlt").string();
    TText_Writer writer;
    writer.write_line("first");
    writer.save(path);
    EXPECT_EQ(read_file_bytes(path), "first\r\n");
    EXPECT_THROW(write_file_atomically((dir / "missing" / "x.vlt").string(), "data"), EInOutError);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    EXPECT_THROW(read_file_bytes((dir / "nothing").string()), EInOutError);
    fs::remove_all(dir);
}
