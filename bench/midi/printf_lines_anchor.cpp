// The anchor of the events command's benchmark: reads a text file into memory and writes it to
// standard output with one printf per line, as a program that had the rows ready would.
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: printf_lines_anchor TEXT_FILE\n");
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    std::string text;
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        text.append(buffer, n);
    std::fclose(in);
    std::vector<const char*> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.data() + start);
        if (end == std::string::npos) break;
        text[end] = '\0';
        start = end + 1;
    }
    for (const char* line : lines)
        std::printf("%s\n", line);
    return 0;
}
