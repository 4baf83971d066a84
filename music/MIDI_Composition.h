#pragma once
// The 16 channels of a piece and the tone scale they share. Generates the whole piece into the event
// list, with a copyright notice, and reads and writes the channel blocks of the project file.
// UI thread only: the player's timer never touches the composition, only the list it produced.
#include "MIDI_Channel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TGeneration_Record;
class TMIDI_Container;
class TMusical_Scale;
class TVector;
class TVector_Container;

// "Copyright (c) 2026: name from company", as it is written into every generated piece.
std::string copyright_text(int year, const std::string& user_name, const std::string& company);

class TMIDI_Composition {
  public:
    static constexpr int channel_count = 16;

    TMIDI_Composition();
    TMIDI_Composition(const TMIDI_Composition&) = delete;
    TMIDI_Composition& operator=(const TMIDI_Composition&) = delete;

    // n in 1..16, else ERangeError.
    TMIDI_Channel& channel(int n);
    const TMIDI_Channel& channel(int n) const;
    int current_channel() const { return current_channel_; }
    void set_current_channel(int n);
    // The aspect (0 Notes, 1 Duration, 2 Speed, 3 Time) of the current channel that the window and the
    // wizard work on.
    int current_aspect() const { return current_aspect_; }
    void set_current_aspect(int kind) { current_aspect_ = static_cast<std::uint8_t>(kind & 3); }
    // The binding of an aspect kind of the current channel.
    void set_vector(int kind, TVector* vector) { channel(current_channel_).set_vector(kind, vector); }
    TVector* vector(int kind) const { return channel(current_channel_).vector(kind); }

    // The scale of every channel; read back from channel 1.
    void set_scale(TMusical_Scale* scale);
    TMusical_Scale* scale() const { return channel(1).scale(); }

    // Every channel back to its reset state; the current channel becomes 1.
    void reset_channels();

    bool has_music() const { return music_channel_count() > 0; }
    int music_channel_count() const;
    // The channel with exactly that name (the highest-numbered one when several have it), or nullptr.
    TMIDI_Channel* find_channel_by_name(const std::string& name);

    // Generates every channel with a notes vector into events (which the caller cleared), then adds
    // the copyright notice of the current year at time 0. Returns has_music().
    // With a record, where every note came from is kept in it (which the caller cleared).
    bool generate_music(std::int32_t end_time, TMIDI_Container& events, const std::string& user_name,
                        const std::string& company, TGeneration_Record* record = nullptr) const;

    // "[End of Global]", the 16 channel blocks, "[End of MIDI]".
    void write_composition(TText_Writer& file) const;
    // Reads from where the global section of the project file still runs up to "[End of MIDI]".
    void read_composition(TText_Reader& file, const TVector_Container& vectors);
    void read_composition(TText_Reader& file);

  private:
    std::array<std::unique_ptr<TMIDI_Channel>, channel_count> channels_;
    std::uint8_t current_channel_ = 1;
    std::uint8_t current_aspect_ = aspect_notes;
};
