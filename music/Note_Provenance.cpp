#include "Note_Provenance.h"

#include "Number_Text.h"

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

void TGeneration_Record::add(const TMIDI_Event* note_on, TNote_Provenance provenance) {
    records_[note_on] = std::move(provenance);
}

const TNote_Provenance* TGeneration_Record::find(const TMIDI_Event* note_on) const {
    const auto found = records_.find(note_on);
    return found == records_.end() ? nullptr : &found->second;
}

std::string provenance_columns_text(const TNote_Provenance* p) {
    if (!p) return std::string(provenance_columns.size() - 1, '\t');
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
