#pragma once
// Spreadsheet text (comma-, semicolon- or tab-separated values): records split the way RFC 4180
// quotes them, and the guesses a reader needs before it can show the table: which separator, and
// whether the first record names the columns.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TCsv_Format {
    char separator = ',';
    bool has_header = false;
};

// Calls on_record for every record of text in order, with its fields unquoted and its 1-based
// record number (a record may span several lines when a quoted field holds line ends), until it
// returns false. Records that hold nothing at all (empty lines) are passed over but counted. The views
// stay valid only during the call. A UTF-8 byte order mark at the start is skipped.
using TCsv_Record_Handler =
    std::function<bool(const std::vector<std::string_view>& fields, std::int64_t record)>;
void read_csv_records(std::string_view text, char separator, const TCsv_Record_Handler& on_record);

// Tab when the first records all hold the same number of tabs outside quotes, else semicolon on the
// same rule, else comma.
char detect_csv_separator(std::string_view text);
// A header when, in some column, the first record holds text that is not a number while the second
// holds a number, or when every field of the first record is text (a file whose numbers are not
// readable still names its columns in its messages); a file of one record has a header when any of
// its fields is text.
bool detect_csv_header(std::string_view text, char separator);
TCsv_Format detect_csv_format(std::string_view text);

// A cell as a number: optional blanks, an optional sign, digits with an optional "." fraction and an
// optional exponent. False for anything else, for an empty cell and for values beyond a double.
bool parse_csv_number(std::string_view cell, double& value);

// The first rows of a file for a reader to look at: the column names (the header's texts, or "1",
// "2", ... without one) and up to max_rows data rows as text.
struct TCsv_Preview {
    TCsv_Format format;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};
TCsv_Preview preview_csv(std::string_view text, const TCsv_Format& format, std::size_t max_rows);

// A file's bytes as UTF-8 text (a file that is not valid UTF-8 is taken as Latin-1). EInOutError when
// it cannot be read.
std::string read_csv_file(const std::string& path);
