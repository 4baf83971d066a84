#pragma once
// Where each generated note came from: one small record per note-on, kept beside the event list (not
// in it, so that the list, the MIDI file and the event-list window stay exactly as they are). The
// piano roll shows it when the pointer rests on a note; velutone-cli prints it for scripts.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

class TMIDI_Event;

struct TNote_Provenance {
    int channel = 0;
    std::string channel_name;
    std::string pitch_vector;
    int pitch_dimension = 1;
    // The element that was read, after wrapping past the vector's end.
    std::int32_t element = 0;
    long double raw_value = 0;
    int note = 0;
    std::string note_name;
    int velocity = 0;
    // Empty when the aspect had no vector and its fixed value was used.
    std::string duration_vector;
    std::string onset_vector;
};

class TGeneration_Record {
public:
    void clear() { records_.clear(); }
    // note_on is the event as it sits in the event list, which owns it.
    void add(const TMIDI_Event* note_on, TNote_Provenance provenance);
    const TNote_Provenance* find(const TMIDI_Event* note_on) const;
    int count() const { return static_cast<int>(records_.size()); }

private:
    std::unordered_map<const TMIDI_Event*, TNote_Provenance> records_;
};

// The extra columns of `velutone-cli events --provenance`.
extern const std::array<const char*, 7> provenance_columns;
// The record as tab-separated columns in that order; a note without a record gives empty columns.
std::string provenance_columns_text(const TNote_Provenance* provenance);
// A few lines for a tooltip.
std::string provenance_hint(const TNote_Provenance& provenance);
