#pragma once
// The tone-scale editor: the program's scale list, the twelve notes of the chosen scale with its
// tonica (red) and dominant (yellow), new, rename and delete, and Test, which plays the scale upwards
// on the MIDI port the main window plays on.
#include "Musical_Scale_Editing.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTimer;
class TMIDI_Output_Service;
class TMIDI_Port;
class TScale_Container;

class TMusical_Scale_Edit : public QDialog {
    Q_OBJECT
public:
    // row: the scale to show first; port: the device of service the test plays on.
    TMusical_Scale_Edit(TScale_Container& scales, int row, TMIDI_Output_Service& service, int port,
                        QWidget* parent = nullptr);
    ~TMusical_Scale_Edit() override;

    // The list's row when the dialog closed, for the main window's selector.
    int selected_row() const { return editing_.row(); }
    bool testing() const;

    QListWidget& scale_display() { return *scale_display_; }
    QCheckBox& box(int pitch_class) { return *boxes_[static_cast<size_t>(pitch_class)]; }
    QComboBox& tonica_display() { return *tonica_; }
    QComboBox& dominant_display() { return *dominant_; }
    QPushButton& button(const char* name);
    QTimer& timer() { return *timer_; }

    // One step of a running test: the next note of the scale (the timer calls it every 400 ms).
    void tick();

    void done(int result) override;

private:
    void show_scale();
    void show_names();
    void paint_boxes();
    void read_boxes();
    void row_clicked(int row);
    void toggle_test();
    void stop_test();

    TMusical_Scale_Editing editing_;
    TMIDI_Output_Service& service_;
    int port_number_;
    std::unique_ptr<TMIDI_Port> port_;
    bool showing_ = false;

    QListWidget* scale_display_ = nullptr;
    std::array<QCheckBox*, 12> boxes_{};
    QComboBox* tonica_ = nullptr;
    QComboBox* dominant_ = nullptr;
    QPushButton* test_ = nullptr;
    QTimer* timer_ = nullptr;
};
