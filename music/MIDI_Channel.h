#pragma once
// One of the 16 MIDI channels of a piece: an instrument, a name and the four aspects that turn the
// bound vectors into notes. Generation reads the vectors index by index and writes one note per index
// into the event list.
#include "MIDI_Aspect.h"
#include "Text_File.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TGeneration_Record;
class TMIDI_Container;
class TMusical_Scale;
class TVector;
class TVector_Container;

class TMIDI_Channel {
  public:
    TMIDI_Channel(int number, const std::string& name);
    TMIDI_Channel(const TMIDI_Channel&) = delete;
    TMIDI_Channel& operator=(const TMIDI_Channel&) = delete;

    // Back to a new piece's channel: named by its number, program 0, default aspects, nothing bound.
    void reset_channel();

    std::uint8_t channel_number() const { return number_; }
    const std::string& channel_name() const { return name_; }
    void set_channel_name(const std::string& name) { name_ = name; }
    std::uint8_t patch() const { return patch_; }
    // 0..255 is stored; generation refuses a program above 127.
    void set_patch(int patch);
    TMusical_Scale* scale() const { return scale_; }
    void set_scale(TMusical_Scale* scale) { scale_ = scale; }

    TMIDI_Aspect& aspect(int kind);
    const TMIDI_Aspect& aspect(int kind) const;
    // Takes the place of the aspect of the same kind; the replaced aspect's binding is released.
    void set_aspect(std::unique_ptr<TMIDI_Aspect> aspect);
    TVector* vector(int kind) const { return aspect(kind).vector(); }
    void set_vector(int kind, TVector* vector) { aspect(kind).set_vector(vector); }

    bool has_notes() const { return vector(aspect_notes) != nullptr; }

    // Appends this channel's notes up to end_time (at most 32767) to events. Posts
    // msg_generation_channel and msg_generation_progress and lets the user interface breathe after
    // every note. Needs a scale; changes its range.
    // With a record, each note-on's origin is written into it.
    void generate_channel(std::int32_t end_time, TMIDI_Container& events, TGeneration_Record* record = nullptr) const;

    // The block after the "Channel = " line; reading starts after that line.
    void write_channel(TText_Writer& file) const;
    void read_channel(TText_Reader& file, const TVector_Container& vectors);

  private:
    std::uint8_t number_;
    std::string name_;
    std::uint8_t patch_ = 0;
    std::array<std::unique_ptr<TMIDI_Aspect>, 4> aspects_;
    TMusical_Scale* scale_ = nullptr;
};
