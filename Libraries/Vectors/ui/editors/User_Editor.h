#pragma once
// The "User Editor" of the user-formula vector: the size, the plot switch, the X, Y and Z formulas with
// their initial values, and the constants a to e. OK stays open while a number does not convert or the
// Y formula is empty.
#include "Dynamic_Editors.h"
#include "Editor_Frame.h"

#include <array>

class QCheckBox;
class QLineEdit;

class TUser_Editor : public TVector_Editor_Frame {
    Q_OBJECT
public:
    explicit TUser_Editor(TUser_Vector& vector, QWidget* parent = nullptr);
    TUser_Editor_Fields fields_now() const;

protected:
    bool may_close() override;

private:
    QLineEdit* size_ = nullptr;
    QCheckBox* plot_lines_ = nullptr;
    std::array<QLineEdit*, 3> formulas_{};
    std::array<QLineEdit*, 3> initial_{};
    std::array<QLineEdit*, 5> constants_{};
};

int edit_user_vector(TUser_Vector& vector);
