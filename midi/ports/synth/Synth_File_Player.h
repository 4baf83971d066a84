#pragma once
// Plays a Standard MIDI File on a built-in synthesizer of its own (the splash window's music). Loading
// the SoundFont takes a moment, so everything happens on a thread of the player's; the caller only asks
// whether the music is over.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

class TSynth_File_Player {
public:
    // Starts at once and returns; the music begins once the SoundFont is loaded.
    TSynth_File_Player(const std::string& midi_file, const std::string& soundfont);
    // Stops the music (waiting for a SoundFont still being loaded).
    ~TSynth_File_Player();
    TSynth_File_Player(const TSynth_File_Player&) = delete;
    TSynth_File_Player& operator=(const TSynth_File_Player&) = delete;

    // True once the music has played to its end, or could not play at all (no such file, no MIDI file,
    // no SoundFont, no audio output). Any thread.
    bool finished() const { return finished_.load(); }
    // True when it could not play at all. Any thread.
    bool failed() const { return failed_.load(); }

private:
    void run(std::string midi_file, std::string soundfont);

    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> failed_{false};
    std::thread thread_;
};
