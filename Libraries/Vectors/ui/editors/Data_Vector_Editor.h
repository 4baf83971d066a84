#pragma once
// The "Data Editor" of literal data: the numbers as text, a tool bar to open and save number files, to
// cut, copy and paste, and to resize the vector to the size field.
#include "Data_Editor.h"
#include "Editor_Frame.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TData_Vector_Editor : public TVector_Editor_Frame {
    Q_OBJECT
public:
    explicit TData_Vector_Editor(TData_Vector& vector, QWidget* parent = nullptr);
    std::string text() const;

    void open_data_file();
    void save_data_file();
    void resize_clicked();

private:
    void set_text(const std::string& text);

    QPlainTextEdit* numbers_ = nullptr;
    QLineEdit* size_ = nullptr;
};

int edit_data_vector(TData_Vector& vector);
