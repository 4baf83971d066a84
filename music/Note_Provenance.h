#pragma once
// Where each generated note came from: one small record per note-on, kept beside the event list (not
// in it, so that the list, the MIDI file and the event-list window stay exactly as they are). The
// piano roll shows it when the pointer rests on a note; velutone-cli prints it for scripts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// What every note of one channel's generation shares.
struct TNote_Source {
    int channel = 0;
    std::string channel_name;
    std::string pitch_vector;
    int pitch_dimension = 1;
    std::string duration_vector;
    std::string onset_vector;
    bool operator==(const TNote_Source&) const = default;
};

// A piece has up to a million notes: each keeps only its element and value, beside the source it
// shares with its channel; the note, its name and the velocity are read back from the event.
// UI thread only.
class TGeneration_Record {
public:
    void clear();
    // The notes added next come from `source`.
    void add_source(TNote_Source source);
    // note_on is the event as it sits in the event list, which owns it; a second record for the
    // same event replaces the first.
    void add(const TMIDI_Event* note_on, std::int32_t element, long double raw_value);
    // The same from a whole record, whose note, note name and velocity are the event's own.
    void add(const TMIDI_Event* note_on, const TNote_Provenance& provenance);
    std::optional<TNote_Provenance> find(const TMIDI_Event* note_on) const;
    int count() const;

private:
    void sort_notes() const;
    struct TNote {
        long double raw_value;
        const TMIDI_Event* note_on;
        std::int32_t element;
        std::uint32_t source;
        std::uint32_t order;
    };
    std::vector<TNote_Source> sources_;
    // In the order added until the first look-up, then by event (and order added), which the
    // look-ups search: sorting once costs less than keeping a map through generation.
    mutable std::vector<TNote> notes_;
    mutable bool sorted_ = true;
};

// The extra columns of `velutone-cli events --provenance`.
extern const std::array<const char*, 7> provenance_columns;
// The record as tab-separated columns in that order; a note without a record gives empty columns.
std::string provenance_columns_text(const TNote_Provenance* provenance);
// A few lines for a tooltip.
std::string provenance_hint(const TNote_Provenance& provenance);
