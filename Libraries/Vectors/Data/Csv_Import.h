#pragma once
// One to three columns of a spreadsheet file become a data vector: one column its Y, two its X and
// Y, three its X, Y and Z, named after the columns' headers. A row whose chosen cells are not all
// numbers is either left out or refuses the whole import, as the user chose.
#include "Csv_Reader.h"
#include "Data_Vector.h"
#include "Exceptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An import refused for a bad cell, a file without numbers, or a column that does not exist.
VELUTONE_EXCEPTION(ECsv_Error, Exception);

enum class TBad_Cells { refuse, skip };

struct TCsv_Bad_Cell {
    std::int64_t row = 0; // the record number in the file, the header being row 1
    std::string column;   // the header's text, or the column's number without a header
    std::string text;     // the cell as written; empty for an empty or missing cell
};
// "Row 17, column "price": "n/a" is not a number", or "Row 17, column "price" is empty".
std::string bad_cell_message(const TCsv_Bad_Cell& cell);

// The column a user named: a header's text (exactly, else without regard to case) or a number from 1.
// nullopt when there is no such column.
std::optional<std::size_t> find_csv_column(const std::vector<std::string>& columns,
                                           const std::string& wanted);

struct TCsv_Columns {
    std::vector<std::string> names;          // of the chosen columns
    std::vector<std::vector<double>> values; // one list per chosen column, the good rows only
    std::int64_t bad_rows = 0;               // rows left out for a bad cell
    std::vector<TCsv_Bad_Cell> bad_cells;    // the first of them, for the user to look at
};

// Reads the chosen columns (0-based, one to three) of every data row.
TCsv_Columns read_csv_columns(std::string_view text, const TCsv_Format& format,
                              const std::vector<std::size_t>& columns);

// What the chosen columns become, for the column dialog to say before anything is imported:
// 'X = "tmin", Y = "tmax": 365 rows', and when rows have bad cells, how many and the first of them.
std::string csv_choice_text(const TCsv_Columns& columns, bool has_header);

// The vector of the columns, named after their headers (file_title without a header). With
// TBad_Cells::refuse a bad row raises ECsv_Error with its message; no good row at all raises it too.
// Rows past row_limit (what a project file reads back) are left out, and the user is told so.
std::unique_ptr<TData_Vector> csv_vector(const TCsv_Columns& columns, bool has_header, TBad_Cells policy,
                                         const std::string& file_title, std::int32_t row_limit = largest_vector_size);

// Everything at once, as the command line does it: detects the format and picks the named columns,
// or the first column whose first data cell is a number when none are named. ECsv_Error for a name
// that matches no column; EInOutError when the file cannot be read.
std::unique_ptr<TData_Vector> import_csv_file(const std::string& path, const std::vector<std::string>& wanted,
                                              TBad_Cells policy);

// ".csv" and ".tsv", without regard to case.
bool is_csv_file(const std::string& path);
