#pragma once
// "Insert function": one period of a sine or a cosine, or uniform random numbers, of a chosen size.
#include <QDialog>
#include <memory>

class QLineEdit;
class QListWidget;
class TData_Vector;

class TInsert_function_Dialog : public QDialog {
    Q_OBJECT
public:
    explicit TInsert_function_Dialog(QWidget* parent = nullptr);

    QListWidget* functions() const { return functions_; }
    QLineEdit* size_field() const { return size_; }
    // The chosen function's vector (what OK hands over); a size outside 10..30000 becomes 10 after
    // its message.
    std::unique_ptr<TData_Vector> vector() const;

private:
    QListWidget* functions_;
    QLineEdit* size_;
};
