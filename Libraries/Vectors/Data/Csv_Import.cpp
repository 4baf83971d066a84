/*
 * Turns chosen columns of a separated text file into a data vector. import_csv_file runs the whole
 * path: it reads the text, detects the format, resolves the wanted names against a preview, reads
 * the columns and builds the vector. Reading and building are separate steps joined by
 * TCsv_Columns, which carries the good rows along with the bad-cell records, so the choice between
 * refusing and skipping is made only when the vector is built.
 */
#include "Csv_Import.h"

#include "Number_Text.h"
#include "Text_Import.h"
#include "User_Interface.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// Enough to show the user what went wrong without keeping a million messages.
constexpr std::size_t kept_bad_cells = 100;

std::string lower_case(std::string text) {
    // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string column_label(const std::string& name, bool has_header) {
    return has_header ? "\"" + name + "\"" : name;
}

// Needs at least one recorded bad cell; read_csv_columns records one for the first bad row, so
// bad_rows > 0 is enough.
std::string refusal_text(const TCsv_Columns& columns) {
    std::string text = bad_cell_message(columns.bad_cells.front());
    if (columns.bad_rows > 1)
        text += format_text(" (%lld rows with bad cells in all)", static_cast<long long>(columns.bad_rows));
    return text;
}

// Headers tmin and tmax give "tmin / tmax".
std::string vector_name(const TCsv_Columns& columns, bool has_header, const std::string& file_title) {
    if (!has_header) return file_title;
    std::string name;
    for (const std::string& column : columns.names)
        name += (name.empty() ? "" : " / ") + column;
    return name.empty() ? file_title : name;
}

// Looks only at the first data row, which is why a preview of one row is enough; without a number
// there it falls back to column 0.
std::vector<std::size_t> first_numeric_column(const TCsv_Preview& preview) {
    if (preview.rows.empty()) return {0};
    const std::vector<std::string>& first_row = preview.rows.front();
    double ignored;
    for (std::size_t c = 0; c < first_row.size(); ++c)
        if (parse_csv_number(first_row[c], ignored)) return {c};
    return {0};
}

} // namespace

std::string bad_cell_message(const TCsv_Bad_Cell& cell) {
    const std::string where = "Row " + format_d(cell.row) + ", column " + cell.column;
    if (cell.text.empty()) return where + " is empty";
    return where + ": \"" + cell.text + "\" is not a number";
}

std::string csv_choice_text(const TCsv_Columns& columns, bool has_header) {
    static const char* const one[] = {"Y"};
    static const char* const several[] = {"X", "Y", "Z"};
    const char* const* dimensions = columns.names.size() == 1 ? one : several;
    std::string text;
    for (std::size_t k = 0; k < columns.names.size() && k < 3; ++k)
        text +=
            std::string(k ? ", " : "") + dimensions[k] + " = " + column_label(columns.names[k], has_header);
    // The lists hold good rows only, so this count leaves out the rows reported as bad below.
    const std::size_t rows = columns.values.empty() ? 0 : columns.values.front().size();
    text += format_text(": %zu row%s", rows, rows == 1 ? "" : "s");
    if (columns.bad_rows > 0)
        text += format_text("; %lld with bad cells, the first: ", static_cast<long long>(columns.bad_rows)) +
                bad_cell_message(columns.bad_cells.front());
    return text;
}

std::optional<std::size_t> find_csv_column(const std::vector<std::string>& columns,
                                           const std::string& wanted) {
    // An exact match anywhere wins over an earlier one that differs in case, and a header wins
    // over a position: with a header "2" in the fifth column, "2" means the fifth column.
    // Otherwise "3" gives index 2.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c] == wanted) return c;
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (lower_case(columns[c]) == lower_case(wanted)) return c;
    std::optional<std::int64_t> number = try_parse_int64(wanted);
    if (number && *number >= 1 && static_cast<std::uint64_t>(*number) <= columns.size())
        return static_cast<std::size_t>(*number - 1);
    return std::nullopt;
}

TCsv_Columns read_csv_columns(std::string_view text, const TCsv_Format& format,
                              const std::vector<std::size_t>& columns) {
    TCsv_Columns result;
    result.values.resize(columns.size());
    std::vector<std::string> header;
    bool header_pending = format.has_header;
    // A row is parsed here first and copied to the lists only when all its cells are good, which
    // keeps the lists equally long and their entries aligned by row.
    std::vector<double> row_values(columns.size());
    read_csv_records(
        text, format.separator, [&](const std::vector<std::string_view>& fields, std::int64_t record) {
            if (header_pending) {
                header_pending = false;
                for (std::string_view field : fields)
                    header.emplace_back(field);
                return true;
            }
            bool good = true;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                const std::size_t c = columns[k];
                // A row too short to reach the column counts as having an empty cell there, which
                // fails to parse.
                const std::string_view cell = c < fields.size() ? fields[c] : std::string_view();
                if (parse_csv_number(cell, row_values[k])) continue;
                // The loop goes on after a bad cell: a row with two of them adds two entries to
                // bad_cells but one to bad_rows. Past the cap cells are no longer stored, while
                // rows are still counted.
                good = false;
                if (result.bad_cells.size() < kept_bad_cells) {
                    const std::string name =
                        c < header.size() && !header[c].empty() ? header[c] : format_d(c + 1);
                    std::string shown(cell);
                    // A cell of blanks is as empty as an empty one.
                    if (std::all_of(shown.begin(), shown.end(),
                                    [](char ch) { return static_cast<unsigned char>(ch) <= 32; }))
                        shown.clear();
                    result.bad_cells.push_back({record, column_label(name, format.has_header), shown});
                }
            }
            if (!good) {
                ++result.bad_rows;
                return true;
            }
            for (std::size_t k = 0; k < columns.size(); ++k)
                result.values[k].push_back(row_values[k]);
            return true;
        });
    // Names are taken after the reading, when the header is known; chosen column 2 with an empty
    // or absent header is called "3".
    for (std::size_t c : columns)
        result.names.push_back(c < header.size() && !header[c].empty() ? header[c] : format_d(c + 1));
    return result;
}

std::unique_ptr<TData_Vector> csv_vector(const TCsv_Columns& columns, bool has_header, TBad_Cells policy,
                                         const std::string& file_title, std::int32_t row_limit) {
    if (columns.values.empty() || columns.values.size() > 3)
        throw ECsv_Error("Choose one, two or three columns");
    // Tested before the check for no rows, so that a refused import whose rows are all bad names
    // the cell at fault instead of reporting that there are no numbers.
    if (policy == TBad_Cells::refuse && columns.bad_rows > 0) throw ECsv_Error(refusal_text(columns));
    const std::size_t rows = columns.values.front().size();
    if (rows == 0) throw ECsv_Error("The chosen columns hold no numbers");
    if (rows > static_cast<std::size_t>(row_limit))
        show_message(format_text("Only the first %d of %zu rows are taken: a data vector holds at most %d numbers.",
                                 row_limit, rows, row_limit));
    // With 1200 good rows and a limit of 1000 the size is 1000, and the loop below never reads the
    // rest.
    const std::int32_t size = static_cast<std::int32_t>(std::min(rows, static_cast<std::size_t>(row_limit)));
    const bool tabled = columns.values.size() > 1;
    auto vector = std::make_unique<TData_Vector>(size, tabled, columns.values.size() > 2);
    vector->set_name(vector_name(columns, has_header, file_title));
    // One column is Y; two are X and Y; three X, Y and Z.
    const int first_dimension = tabled ? dimension_x : dimension_y;
    // Relies on the dimension constants being consecutive in the order X, Y, Z: for two columns k
    // = 1 selects dimension_x + 1, which has to be Y.
    for (std::size_t k = 0; k < columns.values.size(); ++k) {
        vector->set_dimension(first_dimension + static_cast<int>(k));
        // The vector's elements are numbered from 1, the lists from 0.
        for (std::int32_t i = 1; i <= size; ++i)
            vector->set_value(i, columns.values[k][static_cast<std::size_t>(i - 1)]);
    }
    // The loop leaves the last filled dimension selected, which is Z for three columns; the vector
    // is handed over with Y selected.
    vector->set_dimension(dimension_y);
    return vector;
}

std::unique_ptr<TData_Vector> import_csv_file(const std::string& path, const std::vector<std::string>& wanted,
                                              TBad_Cells policy) {
    const std::string text = read_csv_file(path);
    const TCsv_Format format = detect_csv_format(text);
    // One data row is enough here: the preview supplies the names to match and the cells for the
    // default choice. Its columns without a header text are named by number.
    const TCsv_Preview preview = preview_csv(text, format, 1);
    std::vector<std::size_t> columns;
    for (const std::string& name : wanted) {
        std::optional<std::size_t> column = find_csv_column(preview.columns, name);
        if (!column) throw ECsv_Error("No column \"" + name + "\" in " + path);
        // The order of the wanted names is kept, so the first of two becomes X and the second Y.
        columns.push_back(*column);
    }
    if (columns.empty()) columns = first_numeric_column(preview);
    return csv_vector(read_csv_columns(text, format, columns), format.has_header, policy, file_title(path));
}

bool is_csv_file(const std::string& path) {
    // The extension includes its dot, and a path without one gives an empty text that matches
    // neither.
    const std::string extension = lower_case(std::filesystem::path(path).extension().string());
    return extension == ".csv" || extension == ".tsv";
}
