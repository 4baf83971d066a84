/*
 * Reads the credits, one entry per line, and decides which addresses may be opened. Reading and
 * checking are separate: an entry is kept whatever its address.
 */
#include "Credit_Entries.h"

#include "String_Functions.h"
#include "Text_File.h"

#include <algorithm>
#include <cctype>

std::vector<TCredit_Entry> read_credits(TText_Reader& file) {
    std::vector<TCredit_Entry> entries;
    while (!file.eof() && !file.rest_is_blank()) {
        std::string address = file.read_line();
        std::string name = split_at(address, '|');
        entries.push_back({std::move(name), std::move(address)});
    }
    return entries;
}

// A file that cannot be read gives an empty list, so the caller needs no error handling.
std::vector<TCredit_Entry> read_credits_file(const std::string& path) {
    try {
        TText_Reader file = TText_Reader::from_file(path);
        return read_credits(file);
    } catch (const std::exception&) {
        return {};
    }
}

namespace {

bool starts_with_no_case(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // tolower() is undefined for negative values other than EOF, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool has_blank_or_control(const std::string& text) {
    // Without the cast, bytes from 128 up could be negative and count as control characters.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

} // namespace

bool credit_address_opens(const std::string& address) {
    if (has_blank_or_control(address)) return false;
    for (const char* scheme : {"http://", "https://"})
        if (starts_with_no_case(address, scheme)) return address.size() > std::string(scheme).size();
    if (starts_with_no_case(address, "mailto:"))
        return address.find('@') != std::string::npos && address.size() > std::string("mailto:").size();
    return false;
}
