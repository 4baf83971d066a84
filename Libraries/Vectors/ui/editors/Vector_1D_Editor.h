#pragma once
// The editor of the one-dimensional generators: Size and the kind's visible parameters, a preview, and
// OK, Reset and Cancel.
#include "Editor_Frame.h"

#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class T1D_Vector;

class TVector_1D_Editor : public TVector_Editor_Frame {
    Q_OBJECT
public:
    explicit TVector_1D_Editor(T1D_Vector& vector, QWidget* parent = nullptr);
    // The shown fields' texts, Size first.
    std::vector<std::string> texts() const;

protected:
    void draw_preview(TCanvas& canvas) override;

private:
    T1D_Vector& vector_;
    std::array<QLabel*, 6> labels_{};
    std::array<QLineEdit*, 6> edits_{};
    int shown_ = 0;
};

// The whole edit of a one-dimensional vector through its dialog.
int edit_1d_vector(T1D_Vector& vector);
