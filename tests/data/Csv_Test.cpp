/*
 * Follows CSV text through each stage of its import: splitting into records, detecting separator
 * and header, reading chosen columns as numbers, building a data vector, and finally importing
 * whole files. Most tests are tables of cases run through one loop, with the case's description or
 * name added to a failure. Columns are chosen by zero-based index in the code but shown to the
 * user by header or by a number counted from one. Problems surface either as ECsv_Error or as
 * messages caught by the fixture's recording interface.
 */
#include "Csv_Import.h"
#include "Csv_Reader.h"
#include "Data_Importers.h"

#include "Data_Test_Support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Member order matters: scope takes a reference to ui, so ui must be constructed before it and
// destroyed after it.
class Csv : public ::testing::Test {
protected:
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TScratch_Folder folder;
};

std::vector<std::vector<std::string>> records_of(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> records;
    // The fields arrive as views, so they are copied into strings that stay valid after the
    // callback. Returning true each time lets the reading go on to the last record.
    read_csv_records(text, separator, [&](const std::vector<std::string_view>& fields, std::int64_t) {
        records.emplace_back(fields.begin(), fields.end());
        return true;
    });
    return records;
}

using TRows = std::vector<std::vector<std::string>>;

TEST_F(Csv, RecordsAreSplitAsQuotedFieldsSay) {
    struct TCase {
        const char* what;
        std::string text;
        char separator;
        TRows records;
    };
    // Quotes matter only to the splitting and do not reach the fields: a doubled quote inside them
    // becomes one, while separators and line ends there are plain text. A quote that is never
    // closed swallows everything up to the end of the text, line ends included.
    const TCase cases[] = {
        {"plain, LF", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
        {"CR LF and no final line end", "a;b\r\n1;2", ';', {{"a", "b"}, {"1", "2"}}},
        {"separator inside quotes", "\"x,y\",2\n", ',', {{"x,y", "2"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",1\n", ',', {{"say \"hi\"", "1"}}},
        {"line ends inside quotes", "\"one\r\ntwo\",3\n4,5\n", ',', {{"one\r\ntwo", "3"}, {"4", "5"}}},
        {"empty fields and an empty quoted field", "1,,\"\"\n", ',', {{"1", "", ""}}},
        {"empty lines are passed over", "1\n\n\r\n2\n", ',', {{"1"}, {"2"}}},
        {"tabs", "a\tb c\n", '\t', {{"a", "b c"}}},
        {"byte order mark", "\xEF\xBB\xBFname,v\n", ',', {{"name", "v"}}},
        {"unterminated quote takes the rest", "\"open,1\n2\n", ',', {{"open,1\n2\n"}}},
        {"text after a closing quote is kept", "\"a\"b,c\n", ',', {{"ab", "c"}}},
        {"empty file", "", ',', {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(records_of(c.text, c.separator), c.records) << c.what;
}

TEST_F(Csv, RecordNumbersCountEveryRowOfTheFile) {
    std::vector<std::int64_t> numbers;
    read_csv_records("a\n\"b\nb\"\n\nc\n", ',',
                     [&](const std::vector<std::string_view>&, std::int64_t record) {
                         numbers.push_back(record);
                         return true;
                     });
    // The record \"b\nb\" spans two lines but counts once, and the empty line is not passed to the
    // callback yet still takes number 3. So c is record 4, although it stands on the fifth line.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 4}));
}

TEST_F(Csv, SeparatorAndHeaderAreDetected) {
    struct TCase {
        const char* what;
        std::string text;
        char separator;
        bool header;
    };
    // A first record that holds text counts as a header, even with no data below it. Where no
    // separator is found, as with a single column or an empty file, the answer is a comma. In
    // \"x;y\" over \"1,5;2,5\" the semicolon wins although the second line has more commas.
    const TCase cases[] = {
        {"comma with header", "date,price\n2024-01-01,3.5\n2024-01-02,3.7\n", ',', true},
        {"semicolon without header", "1;2.5\n3;4.5\n", ';', false},
        {"tab with header", "a\tb\n1\t2\n", '\t', true},
        {"commas inside quotes do not count", "\"1,5\";2\n\"2,5\";3\n", ';', false},
        {"decimal commas beside semicolons", "x;y\n1,5;2,5\n", ';', true},
        {"one column with header", "temperature\n3.5\n-1\n", ',', true},
        {"one column of numbers", "3.5\n-1\n", ',', false},
        {"a ragged file splits at its first record", "a,b,c\n1,2\n3\n", ',', true},
        {"byte order mark before the header", "\xEF\xBB\xBFv\n1\n", ',', true},
        {"only a header", "name,price\n", ',', true},
        {"empty file", "", ',', false},
    };
    for (const TCase& c : cases) {
        const TCsv_Format format = detect_csv_format(c.text);
        EXPECT_EQ(format.separator, c.separator) << c.what;
        EXPECT_EQ(format.has_header, c.header) << c.what;
    }
}

TEST_F(Csv, OnlyPlainDecimalNumbersAreNumbers) {
    struct TCase {
        const char* cell;
        bool number;
        double value;
    };
    // Blanks around a number are allowed, but the rest of the cell must be a number in full, so
    // 12abc fails instead of giving 12. Also refused are inf, nan and hexadecimal, which the C
    // library's strtod would accept, and 1e999, which is too large for a double.
    const TCase cases[] = {
        {"3.5", true, 3.5},  {" -2 ", true, -2},  {"+1e3", true, 1000}, {".25", true, 0.25},
        {"-.5", true, -0.5}, {"1,5", false, 0},   {"n/a", false, 0},    {"", false, 0},
        {"  ", false, 0},    {"inf", false, 0},   {"nan", false, 0},    {"1e999", false, 0},
        {"0x10", false, 0},  {"1.2.3", false, 0}, {"12abc", false, 0},  {"-", false, 0},
    };
    for (const TCase& c : cases) {
        double value = 0;
        EXPECT_EQ(parse_csv_number(c.cell, value), c.number) << c.cell;
        // The value is compared only for accepted cells; what a refused cell leaves in it is not
        // part of the test. Exact equality works because each expected value has an exact binary
        // form.
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.cell;
        }
    }
}

TEST_F(Csv, FilesGiveTheirColumnsValues) {
    struct TCase {
        const char* what;
        std::string text;
        std::vector<std::size_t> columns;
        std::vector<std::vector<double>> values;
        // Without a header a column is named by its number counted from one, so index 1 becomes
        // \"2\".
        std::vector<std::string> names;
        std::int64_t bad_rows;
    };
    // A bad or missing cell in a chosen column drops the whole row, which keeps the columns
    // equally long. Cells beyond the chosen ones do no harm. An empty file still gives one empty
    // list for the requested column.
    const TCase cases[] = {
        {"comma with header", "day,t\n1,3.5\n2,-1.25\n", {1}, {{3.5, -1.25}}, {"t"}, 0},
        {"semicolon, two columns", "a;b\n1;2\n3;4\n", {0, 1}, {{1, 3}, {2, 4}}, {"a", "b"}, 0},
        {"tab without header", "1\t2\n3\t4\n", {1}, {{2, 4}}, {"2"}, 0},
        {"quoted numbers and quoted separators",
         "name,v\n\"a,b\",\"7\"\n\"c\nd\",8\n",
         {1},
         {{7, 8}},
         {"v"},
         0},
        {"byte order mark", "\xEF\xBB\xBFv\r\n1\r\n2\r\n", {0}, {{1, 2}}, {"v"}, 0},
        {"a bad cell leaves its row out", "v\n1\nn/a\n3\n", {0}, {{1, 3}}, {"v"}, 1},
        {"a ragged row misses its cell", "a,b\n1,2\n3\n5,6\n", {1}, {{2, 6}}, {"b"}, 1},
        {"a ragged row with more cells keeps the chosen ones", "a,b\n1,2,9\n", {1}, {{2}}, {"b"}, 0},
        {"empty file", "", {0}, {{}}, {"1"}, 0},
    };
    for (const TCase& c : cases) {
        const TCsv_Columns read = read_csv_columns(c.text, detect_csv_format(c.text), c.columns);
        EXPECT_EQ(read.values, c.values) << c.what;
        EXPECT_EQ(read.names, c.names) << c.what;
        EXPECT_EQ(read.bad_rows, c.bad_rows) << c.what;
    }
}

TEST_F(Csv, BadCellsAreReportedWithRowAndColumn) {
    // The header is row 1, so the n/a of the second data line is reported in row 3. An empty cell,
    // a missing one and one of blanks only all get the same wording.
    const std::string text = "day,price\n1,2\n2,n/a\n3,\n4\n5,   \n";
    const TCsv_Columns read = read_csv_columns(text, detect_csv_format(text), {1});
    std::vector<std::string> messages;
    for (const TCsv_Bad_Cell& cell : read.bad_cells)
        messages.push_back(bad_cell_message(cell));
    EXPECT_EQ(messages, (std::vector<std::string>{"Row 3, column \"price\": \"n/a\" is not a number",
                                                  "Row 4, column \"price\" is empty",
                                                  "Row 5, column \"price\" is empty",
                                                  "Row 6, column \"price\" is empty"}));
    const std::string headless = "1;x\n";
    // The format is passed by hand, so the single line is read as data without asking detection.
    // With no header the message gives the column's number, unquoted.
    const TCsv_Columns numbered = read_csv_columns(headless, {';', false}, {1});
    ASSERT_EQ(numbered.bad_cells.size(), 1u);
    EXPECT_EQ(bad_cell_message(numbered.bad_cells[0]), "Row 1, column 2: \"x\" is not a number");
}

TEST_F(Csv, ABadCellRefusesTheImportUnlessItIsSkipped) {
    const std::string text = "v\n1\nn/a\n3\nx\n";
    const TCsv_Columns read = read_csv_columns(text, detect_csv_format(text), {0});
    try {
        // A refusal names only the first bad cell and adds the total when there are more: here
        // rows 3 and 5, so 2 in all.
        csv_vector(read, true, TBad_Cells::refuse, "file");
        ADD_FAILURE() << "a bad cell was accepted";
    } catch (const ECsv_Error& error) {
        EXPECT_STREQ(error.what(),
                     "Row 3, column \"v\": \"n/a\" is not a number (2 rows with bad cells in all)");
    }
    std::unique_ptr<TData_Vector> skipped = csv_vector(read, true, TBad_Cells::skip, "file");
    // The same columns that were just refused can be used again with skip, which keeps the good
    // rows 1 and 3. The name comes from the header, not from the \"file\" argument.
    EXPECT_EQ(elements(*skipped), (std::vector<float>{1, 3}));
    EXPECT_EQ(skipped->get_name(), "v");
}

TEST_F(Csv, ColumnsBecomeYOrXYZNamedAfterTheirHeaders) {
    const std::string text = "t,lo,hi\n1,2,3\n4,5,6\n";
    const TCsv_Format format = detect_csv_format(text);
    struct TCase {
        std::vector<std::size_t> columns;
        std::array<bool, 3> dimensions;
        std::string name;
        std::vector<std::vector<float>> values;
    };
    // One column becomes Y alone, two become X and Y, three X, Y and Z, in the order chosen and
    // not in file order. So {2, 0} puts hi into X and t into Y, and the name follows as \"hi /
    // t\".
    const TCase cases[] = {
        {{1}, {false, true, false}, "lo", {{}, {2, 5}, {}}},
        {{2, 0}, {true, true, false}, "hi / t", {{3, 6}, {1, 4}, {}}},
        {{0, 1, 2}, {true, true, true}, "t / lo / hi", {{1, 4}, {2, 5}, {3, 6}}},
    };
    for (const TCase& c : cases) {
        std::unique_ptr<TData_Vector> vector =
            csv_vector(read_csv_columns(text, format, c.columns), true, TBad_Cells::refuse, "file");
        EXPECT_EQ(vector->get_name(), c.name);
        for (int d = dimension_x; d <= dimension_z; ++d) {
            EXPECT_EQ(vector->has_dimension(d), c.dimensions[d]) << c.name << " dimension " << d;
            if (!c.dimensions[d]) continue;
            // The dimension has to be selected first, so that the elements read next belong to d.
            vector->set_dimension(d);
            EXPECT_EQ(elements(*vector), c.values[d]) << c.name << " dimension " << d;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Csv, AHeadlessFileIsNamedAfterTheFile) {
    const std::string path = folder.write("levels.tsv", "1\t5\n2\t6\n");
    // Without headers the column is asked for by its number counted from one, so \"2\" means the
    // values 5 and 6. The name is the file's, without folder and extension.
    std::unique_ptr<TData_Vector> vector = import_csv_file(path, {"2"}, TBad_Cells::refuse);
    EXPECT_EQ(vector->get_name(), "levels");
    EXPECT_EQ(elements(*vector), (std::vector<float>{5, 6}));
}

TEST_F(Csv, ColumnsAreFoundByHeaderOrNumber) {
    const std::vector<std::string> columns = {"Date", "price", "3"};
    EXPECT_EQ(find_csv_column(columns, "price"), 1u);
    // Letter case does not matter when a header is looked up.
    EXPECT_EQ(find_csv_column(columns, "PRICE"), 1u);
    EXPECT_EQ(find_csv_column(columns, "1"), 0u);
    // A header that reads like a number wins over the column of that number.
    EXPECT_EQ(find_csv_column(columns, "3"), 2u);
    // With three columns only the numbers 1 to 3 can name one, so both 4 and 0 find nothing.
    EXPECT_EQ(find_csv_column(columns, "4"), std::nullopt);
    EXPECT_EQ(find_csv_column(columns, "0"), std::nullopt);
    EXPECT_EQ(find_csv_column(columns, "volume"), std::nullopt);
}

TEST_F(Csv, AFileWithoutNumbersOrWithAnUnknownColumnIsRefused) {
    const std::string empty = folder.write("empty.csv", "");
    const std::string header_only = folder.write("header.csv", "a,b\n");
    const std::string prices = folder.write("prices.csv", "date,price\n2024-01-01,3\n");
    // Skipping bad cells does not rescue these files: an import with no number at all, or with a
    // column that does not exist, throws in either mode.
    EXPECT_THROW(import_csv_file(empty, {}, TBad_Cells::skip), ECsv_Error);
    EXPECT_THROW(import_csv_file(header_only, {}, TBad_Cells::skip), ECsv_Error);
    EXPECT_THROW(import_csv_file(prices, {"volume"}, TBad_Cells::skip), ECsv_Error);
    // Without a named column the first numeric one is taken.
    EXPECT_EQ(import_csv_file(prices, {}, TBad_Cells::refuse)->get_name(), "price");
}

TEST_F(Csv, InsertFromFileTakesTheFirstNumericColumnAndReportsARefusal) {
    // The upper-case extension is accepted too. Both columns are numeric, so the first one, step,
    // is taken and the values are 1 and 2, not the heights.
    const std::string good = folder.write("walk.CSV", "step;height\n1;10\n2;12.5\n");
    const std::string bad = folder.write("bad.csv", "v\n1\nn/a\n");
    std::vector<std::unique_ptr<TVector>> vectors = insert_from_file(good, {});
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(elements(*vectors[0]), (std::vector<float>{1, 2}));
    // Unlike import_csv_file, this call does not let the refusal out as an exception: it returns
    // no vectors and reports one message naming the file and the error class.
    EXPECT_TRUE(insert_from_file(bad, {}).empty());
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Cannot insert: " + bad +
                                       " due to ECsv_Error. Message is: Row 3, column \"v\": \"n/a\" "
                                       "is not a number"});
}

TEST_F(Csv, ALatin1FileKeepsItsAccentedHeaders) {
    // A lone E9 byte is not valid UTF-8, so the file is read as Latin-1 and the name comes out as
    // UTF-8, where the same letter takes the two bytes C3 A9. The r that follows is no hex digit
    // and so ends the escape.
    const std::string path = folder.write("meteo.csv", "Temp\xE9rature\n1\n2\n");
    EXPECT_EQ(import_csv_file(path, {}, TBad_Cells::refuse)->get_name(), "Temp\xC3\xA9rature");
}

TEST_F(Csv, RowsPastWhatAProjectCanHoldAreLeftOutWithAMessage) {
    // The real limit is twenty million rows; a small one shows the same rule.
    const std::string text = "v\n1\n2\n3\n4\n5\n6\n7\n";
    // The last argument lowers the limit to 5. Surplus rows are cut from the end with a message,
    // even under refuse, which throws for bad cells only.
    std::unique_ptr<TData_Vector> vector =
        csv_vector(read_csv_columns(text, detect_csv_format(text), {0}), true, TBad_Cells::refuse, "file", 5);
    EXPECT_EQ(vector->get_size(), 5);
    EXPECT_EQ(vector->values().back(), 5.0f);
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "Only the first 5 of 7 rows are taken: a data vector holds at most 5 numbers."});
}

} // namespace

namespace {

TEST_F(Csv, TheChoiceSaysWhatTheColumnsBecome) {
    const std::string text = "t,lo,hi\n1,2,3\n4,x,6\n";
    const TCsv_Format format = detect_csv_format(text);
    struct TCase {
        std::vector<std::size_t> columns;
        std::string said;
    };
    // Only cells in chosen columns are judged: the x in column lo goes unnoticed when t and hi are
    // picked, giving 2 rows, but costs a row once lo is included. The row count covers usable rows
    // only.
    const TCase cases[] = {
        {{2}, "Y = \"hi\": 2 rows"},
        {{0, 2}, "X = \"t\", Y = \"hi\": 2 rows"},
        {{0, 1, 2},
         "X = \"t\", Y = \"lo\", Z = \"hi\": 1 row; 1 with bad cells, the first: Row 3, column \"lo\": "
         "\"x\" is not a number"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(csv_choice_text(read_csv_columns(text, format, c.columns), true), c.said);
    // Without a header the column is shown by its bare number, and a single row is counted in the
    // singular.
    EXPECT_EQ(csv_choice_text(read_csv_columns("5;6\n", {';', false}, {1}), false), "Y = 2: 1 row");
}

} // namespace
