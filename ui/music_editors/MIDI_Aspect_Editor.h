#pragma once
// The aspect editor: one aspect of the current channel, its vector, output range, default, rescaling,
// dimension and, for the duration aspect, the panel of selectable durations. It works on the aspect
// itself: the vector box binds at once, OK writes the rest.
#include "MIDI_Aspect_Editing.h"

#include <QDialog>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;
class TVector_Container;

class TMIDI_Aspect_Editor : public QDialog {
    Q_OBJECT
public:
    static constexpr int collapsed_width = 333;
    static constexpr int widened_width = 545;

    TMIDI_Aspect_Editor(TMIDI_Aspect& aspect, const TVector_Container& vectors, QWidget* parent = nullptr);

    void load_aspect();
    void store_aspect();
    bool panel_open() const { return panel_open_; }
    // The rows as the panel shows them.
    const std::vector<TDuration_Row>& duration_rows();

    // For tests and screenshots.
    QComboBox& vector_box() { return *vector_box_; }
    QLineEdit& minimum_edit() { return *minimum_; }
    QLineEdit& maximum_edit() { return *maximum_; }
    QLineEdit& default_edit() { return *default_; }
    QPushButton& more_button() { return *more_; }
    QTreeWidget& durations() { return *durations_; }
    QLabel& allowed_low_label() { return *allowed_low_; }
    QLabel& allowed_high_label() { return *allowed_high_; }
    QRadioButton& dimension_button(int d) { return *dimensions_[static_cast<size_t>(d)]; }
    QPushButton& panel_button(const char* name);

    void accept() override;

private:
    QWidget* build_fields();
    QWidget* build_panel();
    void vector_chosen(int index);
    void toggle_panel();
    void fill_durations();
    void show_rows();
    void read_rows();
    int selected_row() const;

    TMIDI_Aspect& aspect_;
    const TVector_Container& vectors_;
    TAspect_Editor_Fields fields_;
    std::vector<TDuration_Row> rows_;
    bool panel_open_ = false;
    bool showing_ = false;

    QComboBox* vector_box_ = nullptr;
    QLineEdit* minimum_ = nullptr;
    QLineEdit* maximum_ = nullptr;
    QLineEdit* default_ = nullptr;
    QLabel* default_label_ = nullptr;
    QCheckBox* rescale_ = nullptr;
    std::array<QRadioButton*, 3> dimensions_{};
    QLabel* allowed_low_ = nullptr;
    QLabel* allowed_high_ = nullptr;
    QPushButton* more_ = nullptr;
    QWidget* panel_ = nullptr;
    QTreeWidget* durations_ = nullptr;
};
