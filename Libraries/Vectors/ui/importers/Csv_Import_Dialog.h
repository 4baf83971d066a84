#pragma once
// "Import columns": the first rows of a spreadsheet file as a table, the separator and header as
// detected (and correctable), one to three columns to take, and what to do with rows whose cells are
// not numbers. Says before OK what the columns become and how many rows are good.
#include "Csv_Import.h"

#include <QDialog>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

class TCsv_Import_Dialog : public QDialog {
    Q_OBJECT
public:
    // EInOutError when the file cannot be read.
    explicit TCsv_Import_Dialog(const std::string& path, QWidget* parent = nullptr);

    // Chosen columns (0-based) in X, Y, Z order as the combo boxes hold them.
    std::vector<std::size_t> chosen_columns() const;
    void choose_columns(const std::vector<std::size_t>& columns);
    TBad_Cells policy() const;
    // The vector of the chosen columns; ECsv_Error when the choice refuses the file.
    std::unique_ptr<TData_Vector> vector() const;
    // The vector made when OK was pressed.
    std::unique_ptr<TData_Vector> take_result() { return std::move(result_); }

    QTableWidget* table() const { return table_; }
    QComboBox* separator() const { return separator_; }
    QCheckBox* header() const { return header_; }
    QComboBox* column_box(int k) const { return columns_[k]; }
    QRadioButton* skip_button() const { return skip_; }
    QLabel* choice_text() const { return choice_; }

    // OK: makes the vector; a refusal is shown and the dialog stays open.
    void accept() override;

private:
    TCsv_Format format() const;
    void show_preview();
    void show_choice();

    std::string path_;
    std::string text_;
    QTableWidget* table_;
    QComboBox* separator_;
    QCheckBox* header_;
    QComboBox* columns_[3];
    QRadioButton* skip_;
    QRadioButton* refuse_;
    QLabel* choice_;
    std::unique_ptr<TData_Vector> result_;
};
