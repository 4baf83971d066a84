#pragma once
// "Number generator": runs of integers from Begin to End, leaving out every Skip-th, repeated, with
// white or brown noise if wanted. The noise fields are named after what they mean for the noise.
#include "Number_Generator.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class TData_Vector;

class TNumgen : public QDialog {
    Q_OBJECT
public:
    explicit TNumgen(QWidget* parent = nullptr);

    // The fields as typed and the noise chosen.
    TNumber_Generator_Fields fields() const;
    // What OK computes: nullptr when no number results; a field that is no number raises EConvertError.
    std::unique_ptr<TData_Vector> vector() const;
    // The vector computed when OK was pressed (nullptr when none resulted or a field was wrong).
    std::unique_ptr<TData_Vector> take_result() { return std::move(result_); }

    // A field of a run by its label ("&Begin" ... "&Iterations"); the noise fields are low() and high().
    QLineEdit* field(const char* label) const;
    QLineEdit* low() const { return low_; }
    QLineEdit* high() const { return high_; }
    QRadioButton* noise_button(TNoise_Mode mode) const { return noise_buttons_[static_cast<int>(mode)]; }
    QLabel* low_label() const { return low_label_; }
    QLabel* high_label() const { return high_label_; }

    // OK: computes the vector; a conversion error is reported and the dialog stays open.
    void accept() override;

private:
    void noise_chosen();

    // Begin, End, Skip, Increment, Iterations.
    QLineEdit* runs_[5];
    QLineEdit* low_;
    QLineEdit* high_;
    QLabel* low_label_;
    QLabel* high_label_;
    QRadioButton* noise_buttons_[3];
    std::unique_ptr<TData_Vector> result_;
};
