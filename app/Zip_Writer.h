#pragma once
// A zip archive made in memory from whole files, each deflated: all that ".mxl" scores need.
#include <string>
#include <string_view>
#include <vector>

class TZip_Writer {
public:
    void add(const std::string& name, std::string_view contents);
    // The archive's bytes: local entries, the central directory and its end record.
    std::string finish() const;

private:
    struct TEntry {
        std::string name;
        std::size_t compressed_size = 0;
        unsigned long crc = 0;
        std::size_t size = 0;
        std::size_t offset = 0;
    };
    std::vector<TEntry> entries_;
    std::string data_;
};
