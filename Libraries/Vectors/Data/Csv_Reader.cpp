/*
 * Splits separated text into records and fields, guesses its separator and header row, and parses
 * its numbers. Everything that looks at records goes through read_csv_records, which drives a
 * TRecord_Splitter and hands each non-empty record to a callback that says whether to go on.
 * Fields are views into the text or into buffers that the next record clears, so a callback has to
 * copy what it keeps. The separator must be found first, since the header test splits with it.
 */
#include "Csv_Reader.h"

#include "Text_File.h"

#include <charconv>
#include <cmath>
#include <deque>

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// Enough records to see a file's shape without reading a large file twice.
constexpr std::int64_t sample_records = 50;

// Left in place, the mark would become part of the first field, and a quote after it would no
// longer open a quoted field.
std::string_view without_byte_order_mark(std::string_view text) {
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) text.remove_prefix(byte_order_mark.size());
    return text;
}

bool ends_field(char c, char separator) {
    return c == separator || c == '\n' || c == '\r';
}

// One field in pieces: most fields are one piece of the text and stay a view into it; a field with
// doubled quotes, or with text after its closing quote, is joined in a buffer of the record.
class TField_Builder {
public:
    explicit TField_Builder(std::deque<std::string>& buffers) : buffers_(buffers) {}

    void append(std::string_view piece) {
        if (pieces_ == 0) {
            view_ = piece;
        } else {
            if (pieces_ == 1) {
                // The second piece forces a copy of the first. The field "a""b" arrives as the
                // pieces a" and b and is joined to a"b.
                buffers_.emplace_back(view_);
                buffer_ = &buffers_.back();
            }
            buffer_->append(piece);
        }
        ++pieces_;
    }
    std::string_view result() const { return buffer_ ? std::string_view(*buffer_) : view_; }

private:
    std::deque<std::string>& buffers_;
    std::string* buffer_ = nullptr;
    std::string_view view_;
    int pieces_ = 0;
};

class TRecord_Splitter {
public:
    TRecord_Splitter(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool at_end() const { return position_ >= text_.size(); }

    // The next record's fields; empty when the record holds nothing at all.
    const std::vector<std::string_view>& next() {
        fields_.clear();
        // This ends the life of the views returned for the previous record.
        buffers_.clear();
        bool quoted_any = false;
        for (;;) {
            quoted_any |= next_field();
            if (position_ < text_.size() && text_[position_] == separator_) {
                // After a separator another field is always read, even at the end of the text:
                // "a," gives two fields, the second empty.
                ++position_;
                continue;
            }
            skip_line_end();
            break;
        }
        // A blank line yields one empty field and is reported as no record, whereas a line holding
        // only "" is a record with one empty field.
        if (fields_.size() == 1 && fields_[0].empty() && !quoted_any) fields_.clear();
        return fields_;
    }

private:
    // True when the field was quoted.
    bool next_field() {
        TField_Builder field(buffers_);
        // A quote opens a quoted field only as its first character; later in an unquoted field it
        // is ordinary text.
        const bool quoted = position_ < text_.size() && text_[position_] == '"';
        if (quoted) read_quoted(field);
        // Text after a closing quote is kept rather than lost: a lenient reading of a common slip.
        size_t end = position_;
        while (end < text_.size() && !ends_field(text_[end], separator_))
            ++end;
        // A quoted field adds a piece only if text follows the closing quote, so "a"b becomes ab
        // while plain "a" stays a view without a copy.
        if (!quoted || end > position_) field.append(text_.substr(position_, end - position_));
        position_ = end;
        fields_.push_back(field.result());
        return quoted;
    }

    void read_quoted(TField_Builder& field) {
        ++position_;
        for (;;) {
            const size_t quote = text_.find('"', position_);
            if (quote == std::string_view::npos) {
                // An unterminated quote takes the rest of the file.
                field.append(text_.substr(position_));
                position_ = text_.size();
                return;
            }
            // Of a doubled quote the first is kept as the end of this piece and the second is
            // skipped.
            if (quote + 1 < text_.size() && text_[quote + 1] == '"') {
                field.append(text_.substr(position_, quote + 1 - position_));
                position_ = quote + 2;
                continue;
            }
            field.append(text_.substr(position_, quote - position_));
            position_ = quote + 1;
            return;
        }
    }

    void skip_line_end() {
        // Takes \r\n as one line end, and a lone \r or \n as well.
        if (position_ < text_.size() && text_[position_] == '\r') ++position_;
        if (position_ < text_.size() && text_[position_] == '\n') ++position_;
    }

    std::string_view text_;
    char separator_;
    size_t position_ = 0;
    std::vector<std::string_view> fields_;
    // A deque because adding at its end does not move the strings already there: the views in
    // fields_ and the builder's buffer_ point into them.
    std::deque<std::string> buffers_;
};

// The field count of each of the first records.
std::vector<size_t> sample_field_counts(std::string_view text, char separator) {
    std::vector<size_t> counts;
    read_csv_records(text, separator, [&](const std::vector<std::string_view>& fields, std::int64_t) {
        counts.push_back(fields.size());
        return static_cast<std::int64_t>(counts.size()) < sample_records;
    });
    return counts;
}

bool splits_evenly(const std::vector<size_t>& counts) {
    // A separator that does not occur splits every record evenly into one field, so fewer than two
    // proves nothing.
    if (counts.empty() || counts.front() < 2) return false;
    for (size_t count : counts)
        if (count != counts.front()) return false;
    return true;
}

// An empty cell is neither text nor number, so it gives no sign of a header.
bool is_text_cell(std::string_view cell) {
    double ignored;
    return !cell.empty() && !parse_csv_number(cell, ignored);
}

std::string_view trimmed(std::string_view cell) {
    // The cast keeps bytes above 127 from comparing as negative and being trimmed as blanks.
    while (!cell.empty() && static_cast<unsigned char>(cell.front()) <= 32)
        cell.remove_prefix(1);
    while (!cell.empty() && static_cast<unsigned char>(cell.back()) <= 32)
        cell.remove_suffix(1);
    return cell;
}

} // namespace

void read_csv_records(std::string_view text, char separator, const TCsv_Record_Handler& on_record) {
    TRecord_Splitter splitter(without_byte_order_mark(text), separator);
    // Blank records are passed over but still counted, so the number matches the record's place in
    // the text. A quoted field with line breaks in it stays within one record.
    for (std::int64_t record = 1; !splitter.at_end(); ++record) {
        const std::vector<std::string_view>& fields = splitter.next();
        if (fields.empty()) continue;
        if (!on_record(fields, record)) return;
    }
}

char detect_csv_separator(std::string_view text) {
    // The order decides when several candidates fit: lines like 1,5;2,5 split evenly into two
    // fields at ';' and three at ',', and ';' is taken.
    for (char candidate : {'\t', ';', ','})
        if (splits_evenly(sample_field_counts(text, candidate))) return candidate;
    // A ragged file: the separator that splits its first record most.
    char best = ',';
    // Starting at 1 with a strict comparison leaves ',' when nothing splits the record, and on a
    // tie the earlier candidate stays.
    size_t most = 1;
    for (char candidate : {',', ';', '\t'}) {
        std::vector<size_t> counts = sample_field_counts(text, candidate);
        if (!counts.empty() && counts.front() > most) {
            most = counts.front();
            best = candidate;
        }
    }
    return best;
}

bool detect_csv_header(std::string_view text, char separator) {
    std::vector<std::vector<std::string>> first;
    read_csv_records(text, separator, [&](const std::vector<std::string_view>& fields, std::int64_t) {
        first.emplace_back(fields.begin(), fields.end());
        return first.size() < 2;
    });
    if (first.empty()) return false;
    if (first.size() == 1) {
        // With a single record there is nothing to compare against, so one text cell makes it a
        // header.
        for (const std::string& cell : first[0])
            if (is_text_cell(trimmed(cell))) return true;
        return false;
    }
    double ignored;
    bool all_text = true;
    for (size_t c = 0; c < first[0].size(); ++c) {
        const bool text = is_text_cell(trimmed(first[0][c]));
        all_text = all_text && text;
        // Text above a number marks a header: "day,price" over "Mon,5" is decided by the second
        // column. Without such a pair the first record counts as a header only if all its cells
        // are text.
        if (text && c < first[1].size() && parse_csv_number(first[1][c], ignored)) return true;
    }
    return all_text;
}

TCsv_Format detect_csv_format(std::string_view text) {
    TCsv_Format format;
    format.separator = detect_csv_separator(text);
    format.has_header = detect_csv_header(text, format.separator);
    return format;
}

bool parse_csv_number(std::string_view cell, double& value) {
    cell = trimmed(cell);
    // from_chars accepts neither a leading plus sign nor leading blanks.
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    if (cell.empty()) return false;
    // from_chars also takes "inf", "nan" and a fraction without digits before it; only plain numbers
    // belong in a column of values.
    const char first = cell.front() == '-' && cell.size() > 1 ? cell[1] : cell.front();
    if ((first < '0' || first > '9') && first != '.') return false;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The whole cell has to be used up: "12kg" stops at the k and fails, although value has then
    // been set to 12, so callers must not use value after false. A number too large for a double,
    // such as 1e999, fails through the error code.
    return error == std::errc() && end == cell.data() + cell.size() && std::isfinite(value);
}

TCsv_Preview preview_csv(std::string_view text, const TCsv_Format& format, std::size_t max_rows) {
    TCsv_Preview preview;
    preview.format = format;
    bool header_pending = format.has_header;
    size_t widest = 0;
    read_csv_records(text, format.separator, [&](const std::vector<std::string_view>& fields, std::int64_t) {
        if (header_pending) {
            header_pending = false;
            for (std::string_view field : fields)
                preview.columns.emplace_back(trimmed(field));
            return max_rows > 0;
        }
        // Copied into strings, because the views end with this record.
        preview.rows.emplace_back(fields.begin(), fields.end());
        widest = std::max(widest, fields.size());
        return preview.rows.size() < max_rows;
    });
    // Data rows may be wider than the header: two header names over a row of three fields give a
    // third column named "3".
    widest = std::max(widest, preview.columns.size());
    for (size_t c = 0; c < widest; ++c) {
        if (c >= preview.columns.size()) preview.columns.push_back(std::to_string(c + 1));
        if (preview.columns[c].empty()) preview.columns[c] = std::to_string(c + 1);
    }
    return preview;
}

std::string read_csv_file(const std::string& path) {
    return decode_text(read_file_bytes(path));
}
