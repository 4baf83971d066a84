#pragma once
// The "3D Vector Editor" of the iterated maps: Size, the starting point in the vector's dimensions,
// the kind's constants, a preview, and OK, Reset and Cancel.
#include "Dynamic_Editors.h"
#include "Editor_Frame.h"

#include <array>

class QLabel;
class QLineEdit;

class TVector_Dynamic_System_Editor : public TVector_Editor_Frame {
    Q_OBJECT
public:
    explicit TVector_Dynamic_System_Editor(TVector_Dynamic_System& vector, QWidget* parent = nullptr);
    // The fields as they stand, with which of them are shown.
    TDynamic_Editor_Fields fields_now() const;

protected:
    void draw_preview(TCanvas& canvas) override;

private:
    TVector_Dynamic_System& vector_;
    TDynamic_Editor_Fields opened_;
    std::array<QLineEdit*, TVector_Dynamic_System::parameter_count> edits_{};
};

int edit_dynamic_system(TVector_Dynamic_System& vector);
