#pragma once
// The controls under the channel list: the sound card, the song position (or the gauge of a long
// job), the four aspect buttons, the tempo bar, the meter and number of measures, the tone scale and
// its tonica.
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;
class TAspect_Button;
class TMain;
class TMIDI_Composition;
struct TTransport_State;
struct TWorkspace_Controls;

class TPiece_Settings_Panel : public QWidget {
public:
    TPiece_Settings_Panel(TMain& window, QWidget* parent);

    // The settings controls as the workspace has them.
    void update(const TWorkspace_Controls& controls, int tempo);
    // The song position and the gauge as the transport has them.
    void update_position(const TTransport_State& transport);
    // The aspect buttons' captions and pictures: the bindings of the current channel.
    void update_aspects(const TMIDI_Composition& composition);

    TAspect_Button& aspect_button(int aspect) { return *aspect_buttons_[static_cast<size_t>(aspect & 3)]; }

protected:
    // A double-click on the tone-scale selector opens the tone-scale editor.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_position(class QGridLayout& grid);
    void build_aspects(QGridLayout& grid);
    void build_tempo(QGridLayout& grid);
    void build_groups(QGridLayout& grid);

    TMain& window_;
    bool updating_ = false;
    QComboBox* soundcards_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QSlider* tracking_ = nullptr;
    std::array<TAspect_Button*, 4> aspect_buttons_{};
    std::array<QIcon, 4> aspect_images_;
    QLabel* tempo_label_ = nullptr;
    QSlider* tempo_bar_ = nullptr;
    QLineEdit* beats_ = nullptr;
    QComboBox* denominator_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QComboBox* tone_scales_ = nullptr;
    QComboBox* tonica_ = nullptr;
};
