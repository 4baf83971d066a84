#pragma once
// The editor of every complex map: the area and its grid, the iteration limit, the estimation method,
// how the constant is chosen (a and b only where it uses them), a preview, and OK, Reset and Cancel.
#include "Complex_Map_Editor_Logic.h"
#include "Editor_Frame.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

class TVector_Complex_Map_Editor : public TVector_Editor_Frame {
    Q_OBJECT
public:
    // The dialog shows a copy of state and keeps it in step with its controls.
    TVector_Complex_Map_Editor(TVector_Complex_Map& vector, const TComplex_Editor_State& state,
                               QWidget* parent = nullptr);
    // The controls into the state.
    void read_controls();
    const TComplex_Editor_State& state() const { return state_; }

protected:
    void draw_preview(TCanvas& canvas) override;

private:
    void show_visibility();

    TVector_Complex_Map& vector_;
    TComplex_Editor_State state_;
    std::array<QLineEdit*, 12> edits_{};
    std::array<QLabel*, 12> labels_{};
    QComboBox* method_box_ = nullptr;
    QComboBox* init_box_ = nullptr;
};

int edit_complex_map_vector(TVector_Complex_Map& vector);
