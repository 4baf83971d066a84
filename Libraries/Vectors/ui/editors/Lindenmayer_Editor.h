#pragma once
// The "Lindenmayer Editor": the rules as text, the axiom chosen among their heads (the list is checked
// afresh whenever it drops down), depth and angle bars, and Lindenmayer files to open and save.
#include "Editor_Frame.h"
#include "Lindenmayer_Editor_Logic.h"

#include <QComboBox>

class QLabel;
class QPlainTextEdit;
class QScrollBar;

// The axiom list: asks for its entries each time before it drops down.
class TAxiom_Selector : public QComboBox {
public:
    explicit TAxiom_Selector(QWidget* parent) : QComboBox(parent) {}
    std::function<void()> before_popup;
    void showPopup() override;
};

class TLindenmayer_Vector_Editor : public TVector_Editor_Frame {
    Q_OBJECT
public:
    TLindenmayer_Vector_Editor(TLindenmayer_Vector& vector, const TLindenmayer_Editor_State& state,
                               QWidget* parent = nullptr);
    // The rule field and the axiom into the state.
    void read_controls();
    const TLindenmayer_Editor_State& state() const { return state_; }

    void check_axioms();
    void open_file();
    void save_file();

private:
    void show_state();
    std::vector<std::string> rule_lines() const;

    TLindenmayer_Editor_State state_;
    TAxiom_Selector* axioms_ = nullptr;
    QPlainTextEdit* rules_ = nullptr;
    QScrollBar* depth_bar_ = nullptr;
    QScrollBar* angle_bar_ = nullptr;
    QLabel* depth_label_ = nullptr;
    QLabel* angle_label_ = nullptr;
};

int edit_lindenmayer_vector(TLindenmayer_Vector& vector);
