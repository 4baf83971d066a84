#pragma once
// A tone scale: the pitch classes that belong to it, its key note, and a note range within which
// scale positions are mapped to notes of the scale. The composition's scale turns every generated
// position into a pitch.
#include "Exceptions.h"

#include <array>
#include <cstdint>
#include <string>

VELUTONE_EXCEPTION(EMusical_ScaleError, Exception);

class TMusical_Scale {
  public:
    // Reads the definition ("c:g: 2 2 1 2 2 2 1") and sets the range c4..c6.
    TMusical_Scale(const std::string& name, const std::string& definition);

    // Tonica name ":" dominant name ":" then the semitone steps, each 1..11. The scale is unchanged
    // when the definition is refused.
    void set_scale(const std::string& definition);
    std::string format_scale() const;

    void set_range(const std::string& low_name, const std::string& high_name);
    // A range without any scale note is accepted here (an editor may pass through one); scale_top
    // refuses it.
    void set_range_by_index(int low, int high);
    // Number of scale notes within low_note..high_note, minus one; ERangeError for a range without any.
    int scale_top() const;
    int note_at(int position) const;
    std::uint8_t note_for_index(int position) const;

    bool is_member(int note) const { return members_[static_cast<unsigned>(note) % 12]; }
    void set_member(int note, bool flag) { members_[static_cast<unsigned>(note) % 12] = flag; }

    // Transposes: the members and the dominant move with the tonica. The note table follows at the
    // next set_range_by_index.
    void set_tonica(int new_tonica);

    const std::string& name() const { return name_; }
    std::uint8_t tonica() const { return tonica_; }
    void set_tonica_only(int tonica);
    std::uint8_t dominant() const { return dominant_; }
    void set_dominant(int dominant);
    std::int16_t notes_per_octave() const { return notes_per_octave_; }
    std::uint8_t low_note() const { return low_note_; }
    std::uint8_t high_note() const { return high_note_; }

  private:
    int members_between(int first_class, int last_class) const;
    int note_count() const;

    std::string name_;
    std::uint8_t tonica_ = 0;
    std::uint8_t dominant_ = 0;
    std::int16_t notes_per_octave_ = 0;
    std::uint8_t low_note_ = 48;
    std::uint8_t high_note_ = 72;
    std::array<bool, 12> members_{};
    std::array<std::uint8_t, 128> note_table_{};
};
