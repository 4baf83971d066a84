#pragma once
// The Preferences dialog: start-up music, synchronisation port, colour count, the name and company of
// the copyright notice, and the built-in synthesizer's sound. OK stores them (Preferences_Settings).
#include "Preferences_Settings.h"

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class TPlayer;

class TPreferences_Dialog : public QDialog {
    Q_OBJECT
public:
    // ports: the product names of the MIDI output ports in port order.
    TPreferences_Dialog(TGlobal& settings, TPlayer& player, const std::vector<std::string>& ports,
                        QWidget* parent = nullptr);

    TPreferences_Values values() const;
    void accept() override;

    QLineEdit& splash_music() { return *splash_music_; }
    QComboBox& output_port() { return *output_port_; }
    QLineEdit& color_edit() { return *color_edit_; }
    QLineEdit& name_edit() { return *name_; }
    QLineEdit& company_edit() { return *company_; }
    QLineEdit& soundfont_edit() { return *soundfont_; }
    QComboBox& audio_driver() { return *audio_driver_; }
    QComboBox& sample_rate() { return *sample_rate_; }
    QDoubleSpinBox& gain() { return *gain_; }
    QPushButton& browse_button() { return *browse_; }
    QPushButton& soundfont_button() { return *soundfont_browse_; }

private:
    QWidget* build_general(const TPreferences_Values& values, const std::vector<std::string>& ports);
    QWidget* build_sound(const TSynth_Settings& sound);

    TGlobal& settings_;
    TPlayer& player_;
    QLineEdit* splash_music_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* output_port_ = nullptr;
    QLineEdit* color_edit_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* company_ = nullptr;
    QLineEdit* soundfont_ = nullptr;
    QPushButton* soundfont_browse_ = nullptr;
    QComboBox* audio_driver_ = nullptr;
    QComboBox* sample_rate_ = nullptr;
    QDoubleSpinBox* gain_ = nullptr;
};
