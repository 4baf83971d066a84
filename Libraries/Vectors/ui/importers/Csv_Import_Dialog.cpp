/*
 * Reads the file's text once, guesses its format and lets the user correct the guess and pick up
 * to three columns. A change of separator or header rebuilds the table and the column boxes from
 * the stored text, and a change of column only renews the sentence that describes the result. OK
 * builds the vector from the same format, columns and bad-row policy and keeps it for the caller
 * to take; a failure leaves the dialog open.
 */
#include "Csv_Import_Dialog.h"

#include "Data_Vector.h"
#include "Exceptions.h"
#include "Text_Import.h"
#include "User_Interface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Limits only the table; the description and the final vector are made from the whole text.
constexpr std::size_t preview_rows = 20;
// The separators offered, in the order of the combo box.
constexpr char separators[] = {',', ';', '\t'};
const char* const no_column = "(none)";

// Gives the combo box row of a separator: ';' gives 1. One that is not offered falls back to row
// 0, the comma.
int separator_index(char separator) {
    for (int i = 0; i < 3; ++i)
        if (separators[i] == separator) return i;
    return 0;
}

} // namespace

// The text is read before any widget is made, so a reading error leaves the constructor at once.
// Later changes to the file on disk are not seen by this dialog.
TCsv_Import_Dialog::TCsv_Import_Dialog(const std::string& path, QWidget* parent)
    : QDialog(parent), path_(path), text_(read_csv_file(path)) {
    setObjectName("Csv_Import_Dialog");
    setWindowTitle("Import columns");
    const TCsv_Format detected = detect_csv_format(text_);

    separator_ = new QComboBox;
    separator_->addItems({"Comma", "Semicolon", "Tab"});
    separator_->setCurrentIndex(separator_index(detected.separator));
    header_ = new QCheckBox("&First row names the columns");
    header_->setChecked(detected.has_header);
    table_ = new QTableWidget;
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectColumns);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows as high as their text, so that the first rows of the file show at once.
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    auto* choice = new QFormLayout;
    const char* const labels[] = {"Column &1", "Column &2", "Column &3"};
    for (int k = 0; k < 3; ++k) {
        columns_[k] = new QComboBox;
        choice->addRow(labels[k], columns_[k]);
    }
    auto* bad = new QGroupBox("Rows with empty or non-numeric cells");
    auto* bad_layout = new QVBoxLayout(bad);
    skip_ = new QRadioButton("&Leave them out");
    refuse_ = new QRadioButton("&Refuse the file");
    refuse_->setChecked(true);
    bad_layout->addWidget(skip_);
    bad_layout->addWidget(refuse_);
    choice_ = new QLabel;
    choice_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TCsv_Import_Dialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* format_row = new QFormLayout;
    format_row->addRow("&Separator", separator_);
    format_row->addRow(header_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(file_title(path_))));
    layout->addLayout(format_row);
    layout->addWidget(table_, 1);
    layout->addWidget(new QLabel("One column becomes Y; two become X and Y; three X, Y and Z."));
    layout->addLayout(choice);
    layout->addWidget(bad);
    layout->addWidget(choice_);
    layout->addWidget(buttons);

    // Connected only now, after the initial format is set, so that the preview is built once, by
    // the call further down, when the widgets it fills exist.
    connect(separator_, &QComboBox::currentIndexChanged, this, [this] { show_preview(); });
    connect(header_, &QCheckBox::toggled, this, [this] { show_preview(); });
    for (QComboBox* box : columns_)
        connect(box, &QComboBox::currentIndexChanged, this, [this] { show_choice(); });
    // Clicking a column of the table takes it as the first column.
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { columns_[0]->setCurrentIndex(column); });
    show_preview();
    resize(520, 520);
}

TCsv_Format TCsv_Import_Dialog::format() const {
    return {separators[separator_->currentIndex() < 0 ? 0 : separator_->currentIndex()],
            header_->isChecked()};
}

// Rebuilds the table and the column boxes for the current format. Column choices made before are
// lost, because another separator can change the number and meaning of the columns.
void TCsv_Import_Dialog::show_preview() {
    const TCsv_Preview preview = preview_csv(text_, format(), preview_rows);
    table_->clear();
    table_->setColumnCount(static_cast<int>(preview.columns.size()));
    table_->setRowCount(static_cast<int>(preview.rows.size()));
    QStringList headers;
    for (const std::string& column : preview.columns)
        headers << QString::fromStdString(column);
    table_->setHorizontalHeaderLabels(headers);
    for (std::size_t r = 0; r < preview.rows.size(); ++r)
        for (std::size_t c = 0; c < preview.rows[r].size(); ++c)
            table_->setItem(static_cast<int>(r), static_cast<int>(c),
                            new QTableWidgetItem(QString::fromStdString(preview.rows[r][c])));

    // The first column whose first cell is a number is the likely choice.
    int first_numeric = 0;
    double ignored;
    // Only the first preview row is looked at: cells "Oslo", "12", "7" give column 1, and the
    // search stops before the third. Without rows or without a number, column 0 stays the choice.
    if (!preview.rows.empty())
        for (std::size_t c = 0; c < preview.rows[0].size(); ++c)
            if (parse_csv_number(preview.rows[0][c], ignored)) {
                first_numeric = static_cast<int>(c);
                break;
            }
    for (int k = 0; k < 3; ++k) {
        // Clearing and refilling would otherwise run show_choice on half-filled boxes. A refilled
        // box stands at its first entry, which is "(none)" for the second and third.
        const QSignalBlocker quiet(columns_[k]);
        columns_[k]->clear();
        if (k > 0) columns_[k]->addItem(no_column);
        columns_[k]->addItems(headers);
    }
    columns_[0]->setCurrentIndex(first_numeric);
    // Needed besides the signal of the line above, which does not come when the index was 0
    // already.
    show_choice();
}

std::vector<std::size_t> TCsv_Import_Dialog::chosen_columns() const {
    std::vector<std::size_t> chosen;
    for (int k = 0; k < 3; ++k) {
        // The later boxes begin with "(none)".
        const int column = columns_[k]->currentIndex() - (k > 0 ? 1 : 0);
        if (column >= 0) chosen.push_back(static_cast<std::size_t>(column));
    }
    return chosen;
}

// The reverse of chosen_columns: {2, 0} sets the boxes to 2, 1 and 0, the last being "(none)". An
// empty list still leaves column 0 in the first box, which has no empty entry.
void TCsv_Import_Dialog::choose_columns(const std::vector<std::size_t>& columns) {
    for (int k = 0; k < 3; ++k) {
        const QSignalBlocker quiet(columns_[k]);
        const int offset = k > 0 ? 1 : 0;
        columns_[k]->setCurrentIndex(
            k < static_cast<int>(columns.size()) ? static_cast<int>(columns[k]) + offset : 0);
    }
    show_choice();
}

TBad_Cells TCsv_Import_Dialog::policy() const {
    return skip_->isChecked() ? TBad_Cells::skip : TBad_Cells::refuse;
}

// Describes the result before OK. The rows are read again from the whole text each time, so the
// counts belong to the present format and columns.
void TCsv_Import_Dialog::show_choice() {
    const std::vector<std::size_t> chosen = chosen_columns();
    if (chosen.empty()) {
        choice_->clear();
        return;
    }
    choice_->setText(QString::fromStdString(
        csv_choice_text(read_csv_columns(text_, format(), chosen), format().has_header)));
}

// Builds a new vector from the present state of the widgets on each call and leaves the stored
// result alone. The file's title is passed along with the data.
std::unique_ptr<TData_Vector> TCsv_Import_Dialog::vector() const {
    const TCsv_Format chosen_format = format();
    return csv_vector(read_csv_columns(text_, chosen_format, chosen_columns()), chosen_format.has_header,
                      policy(), file_title(path_));
}

void TCsv_Import_Dialog::accept() {
    // The base accept, which closes the dialog, is reached only once a result is stored.
    try {
        result_ = vector();
    } catch (const std::exception& error) {
        show_message(error_text(error));
        return;
    }
    QDialog::accept();
}
