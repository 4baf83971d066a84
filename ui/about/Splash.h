#pragma once
// The window shown while the program starts: a picture and a few seconds of music on the built-in
// synthesizer. It closes when the music ends, after four seconds at the latest, or when the main window
// starts playing a piece named on the command line.
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

class TSynth_File_Player;

class TSplash_Screen : public QWidget {
    Q_OBJECT
public:
    // music_file: the MIDI file to play (empty: none, as when a project was named at start); it starts
    // once the window has been painted.
    TSplash_Screen(const std::string& music_file, const std::string& soundfont, QWidget* parent = nullptr);
    ~TSplash_Screen() override;

    // Hides the window and stops the music and the timer; errors are of no interest here.
    void close_splash();
    bool music_started() const { return player_ != nullptr; }
    bool timer_running() const { return timer_.isActive(); }

    static constexpr int longest_ms = 4000;

protected:
    bool event(QEvent* event) override;

private:
    void poll_music();
    void start_music();

    std::string music_file_;
    std::string soundfont_;
    bool music_queued_ = false;
    QTimer timer_;
    QTimer poll_;
    std::unique_ptr<TSynth_File_Player> player_;
};
