#pragma once
// The piano roll: the generated event list as horizontal bars (pitch upwards, time to the right, one
// colour per channel) over octave bands labelled from the tonica, a legend of the channels with music,
// and a line that follows the song position while the player runs. Resting the pointer on a bar tells
// where that note came from.
#include "Roll_Mapping.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <string>
#include <vector>

class QListWidget;
class TGeneration_Record;
class TMIDI_Container;

extern const char* const piano_roll_caption; // "Piano roll"

class TPiano_Roll_Form : public QWidget {
    Q_OBJECT
public:
    // events and record (may be null) belong to the workspace and outlive the window.
    TPiano_Roll_Form(const TMIDI_Container& events, const TGeneration_Record* record,
                     QWidget* parent = nullptr);

    // Channel 1..16; an empty name leaves the channel out of the legend.
    void set_legend_name(int channel, const std::string& name);
    void set_roll_tonica(int pitch_class, const std::string& name);
    // UI thread, on every song position the player reports.
    void show_position(std::int32_t t);
    // Draws the list anew (after a generation).
    void repaint_roll();

    QListWidget& legend() { return *legend_; }
    QWidget& roll_area() { return *area_; }
    // The picture under the position line, as last drawn.
    const QImage& picture() const { return picture_; }
    const std::vector<TNote_Bar>& bars() const { return bars_; }
    int line_x() const { return line_x_; }
    int tonica() const { return tonica_; }
    const std::string& tonica_name() const { return tonica_name_; }
    const std::string& legend_name(int channel) const { return names_.at(static_cast<size_t>(channel)); }
    // What resting the pointer at (x, y) of the drawing area shows; empty away from the notes.
    QString note_hint_at(int x, int y) const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    friend class TRoll_Area;
    void refresh_legend();
    void render();
    void paint_area(class QPainter& painter, const QRect& exposed);

    const TMIDI_Container& events_;
    const TGeneration_Record* record_;
    QListWidget* legend_ = nullptr;
    QWidget* area_ = nullptr;
    std::array<std::string, 17> names_{}; // index 0 unused
    int tonica_ = 0;
    std::string tonica_name_ = "c";
    QImage picture_;
    std::vector<TNote_Bar> bars_;
    std::int32_t last_time_ = -1;
    int line_x_ = 0;
    bool stale_ = true;
    bool painting_ = false;
};
