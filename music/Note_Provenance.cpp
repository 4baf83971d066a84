/*
 * Collects a record for each generated note and turns it into text for display. add_source sets
 * what the following notes share, and add stores only an index to it beside the event pointer. The
 * first find or count after adding sorts the notes by event and drops replaced records. Because
 * find reads pitch and velocity from the event itself, the events must outlive their records, and
 * clear has to run before they are freed or reused.
 */
#include "Note_Provenance.h"

#include "MIDI_Events.h"
#include "Note_Names.h"
#include "Number_Text.h"

#include <algorithm>
#include <functional>

const std::array<const char*, 7> provenance_columns = {"Pitch vector", "Element",       "Value",     "Note",
                                                       "Velocity",     "Duration from", "Onset from"};

namespace {

const char* dimension_letter(int d) {
    return d == 0 ? "X" : d == 2 ? "Z" : "Y";
}

std::string or_fixed(const std::string& vector_name) {
    return vector_name.empty() ? std::string("fixed value") : "\"" + vector_name + "\"";
}

} // namespace

void TGeneration_Record::clear() {
    sources_.clear();
    notes_.clear();
    sorted_ = true;
}

void TGeneration_Record::add_source(TNote_Source source) {
    // Only the latest source is compared, so a run of notes from one channel shares one entry,
    // while a source that returns after another is stored again.
    if (sources_.empty() || !(sources_.back() == source)) sources_.push_back(std::move(source));
}

void TGeneration_Record::add(const TMIDI_Event* note_on, std::int32_t element, long double raw_value) {
    // A note added before any source gets a default one, so the index sizes() - 1 below is always
    // valid.
    if (sources_.empty()) sources_.emplace_back();
    notes_.push_back({raw_value, note_on, element, static_cast<std::uint32_t>(sources_.size() - 1),
                      static_cast<std::uint32_t>(notes_.size())});
    sorted_ = false;
}

void TGeneration_Record::add(const TMIDI_Event* note_on, const TNote_Provenance& p) {
    add_source(
        {p.channel, p.channel_name, p.pitch_vector, p.pitch_dimension, p.duration_vector, p.onset_vector});
    add(note_on, p.element, p.raw_value);
}

void TGeneration_Record::sort_notes() const {
    // Look-ups are const, yet they may reorder notes_; the flag makes repeated ones skip the sort.
    if (sorted_) return;
    std::sort(notes_.begin(), notes_.end(), [](const TNote& a, const TNote& b) {
        // std::less gives a total order even for pointers into unrelated objects, which a plain <
        // does not promise.
        return a.note_on != b.note_on ? std::less<>()(a.note_on, b.note_on) : a.order < b.order;
    });
    // The last record of an event wins: unique from the back keeps it and gathers the kept ones at
    // the back.
    const auto kept = std::unique(notes_.rbegin(), notes_.rend(),
                                  [](const TNote& a, const TNote& b) { return a.note_on == b.note_on; });
    // base() turns the reverse position into the first kept record: for event A added twice and B
    // once, A0 A1 B2 loses A0.
    notes_.erase(notes_.begin(), kept.base());
    sorted_ = true;
}

int TGeneration_Record::count() const {
    sort_notes();
    // Counted after sorting, so an event recorded twice counts once.
    return static_cast<int>(notes_.size());
}

std::optional<TNote_Provenance> TGeneration_Record::find(const TMIDI_Event* note_on) const {
    sort_notes();
    const auto found =
        std::lower_bound(notes_.begin(), notes_.end(), note_on,
                         [](const TNote& n, const TMIDI_Event* e) { return std::less<>()(n.note_on, e); });
    // lower_bound stops at the first event not below note_on, which may be a different one; the
    // pointer is dereferenced only once it has matched.
    if (found == notes_.end() || found->note_on != note_on) return std::nullopt;
    const TNote_Source& source = sources_[found->source];
    const int note = note_on->data1();
    return TNote_Provenance{source.channel,
                            source.channel_name,
                            source.pitch_vector,
                            source.pitch_dimension,
                            found->element,
                            found->raw_value,
                            note,
                            MIDI_to_note(note),
                            note_on->data2(),
                            source.duration_vector,
                            source.onset_vector};
}

std::string provenance_columns_text(const TNote_Provenance* p) {
    // Seven empty columns need six tabs, which keeps the row aligned with the others.
    if (!p) return std::string(provenance_columns.size() - 1, '\t');
    // Pitch vector and dimension share the first column; a missing duration or onset vector leaves
    // its column empty here, where provenance_hint writes "fixed value".
    return format_text("%s (%s)\t%d\t%s\t%s\t%d\t%s\t%s", p->pitch_vector.c_str(),
                       dimension_letter(p->pitch_dimension), p->element, format_g(p->raw_value).c_str(),
                       p->note_name.c_str(), p->velocity, p->duration_vector.c_str(),
                       p->onset_vector.c_str());
}

std::string provenance_hint(const TNote_Provenance& p) {
    return format_text("Channel %d (%s): %s, velocity %d\nPitch from \"%s\" (%s), element %d = %s\n"
                       "Duration from %s, onset from %s",
                       p.channel, p.channel_name.c_str(), p.note_name.c_str(), p.velocity,
                       p.pitch_vector.c_str(), dimension_letter(p.pitch_dimension), p.element,
                       format_g(p.raw_value).c_str(), or_fixed(p.duration_vector).c_str(),
                       or_fixed(p.onset_vector).c_str());
}
