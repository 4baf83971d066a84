#pragma once
// File › Export…: the file to export to (typed, or chosen in a file dialog whose types are the export
// formats), the format its extension names, and for audio whether to bring the loudness to -16 LUFS.
// Export writes the file and closes the dialog; a cancelled or failed export leaves it open.
#include "Export_Choice.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TExport_Dialog : public QDialog {
    Q_OBJECT
public:
    TExport_Dialog(TWorkspace& workspace, const std::string& start_path, QWidget* parent);

    QLineEdit* file_field() const { return file_; }
    QLabel* format_label() const { return format_; }
    QCheckBox* normalize_switch() const { return normalize_; }
    QPushButton* export_button() const { return export_; }
    // The file written, once Export succeeded.
    const std::string& exported() const { return exported_; }

private:
    void browse();
    void show_choice();
    void export_now();

    TWorkspace& workspace_;
    TExport_Choice choice_;
    std::string exported_;
    QLineEdit* file_;
    QLabel* format_;
    QCheckBox* normalize_;
    QPushButton* export_;
};
