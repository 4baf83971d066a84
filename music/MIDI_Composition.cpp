#include "MIDI_Composition.h"

#include "Checked.h"
#include "MIDI_Container.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Vector_Container.h"

#include <ctime>

namespace {

int current_year() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 stands for 2024.
    return local.tm_year + 1900;
}

int checked_channel_number(int n) {
    if (n < 1 || n > TMIDI_Composition::channel_count) throw ERangeError(range_check_error_text);
    return n;
}

} // namespace

std::string copyright_text(int year, const std::string& user_name, const std::string& company) {
    std::string text = format_text("Copyright (c) %4d: ", year) + user_name;
    // A dangling "from" reads as a mistake in every piece a user without a company writes.
    if (!company.empty()) text += " from " + company;
    return text;
}

TMIDI_Composition::TMIDI_Composition() {
    for (int n = 1; n <= channel_count; ++n)
        channels_[n - 1] = std::make_unique<TMIDI_Channel>(n, format_d(n));
}

TMIDI_Channel& TMIDI_Composition::channel(int n) {
    return *channels_[checked_channel_number(n) - 1];
}

const TMIDI_Channel& TMIDI_Composition::channel(int n) const {
    return *channels_[checked_channel_number(n) - 1];
}

void TMIDI_Composition::set_current_channel(int n) {
    current_channel_ = static_cast<std::uint8_t>(checked_channel_number(n));
}

void TMIDI_Composition::set_scale(TMusical_Scale* scale) {
    // The channels share this one scale and each sets its range when it starts to generate, so
    // they have to generate one after another.
    for (auto& c : channels_)
        c->set_scale(scale);
}

void TMIDI_Composition::reset_channels() {
    for (auto& c : channels_)
        c->reset_channel();
    current_channel_ = 1;
}

int TMIDI_Composition::music_channel_count() const {
    int count = 0;
    for (const auto& c : channels_)
        if (c->has_notes()) ++count;
    return count;
}

TMIDI_Channel* TMIDI_Composition::find_channel_by_name(const std::string& name) {
    // The search runs downwards, so if several channels have the name, the highest number wins.
    for (int n = channel_count; n >= 1; --n)
        if (channel(n).channel_name() == name) return &channel(n);
    return nullptr;
}

bool TMIDI_Composition::generate_music(std::int32_t end_time, TMIDI_Container& events,
                                       const std::string& user_name, const std::string& company,
                                       TGeneration_Record* record) const {
    const int year = current_year();
    const bool music = has_music();
    if (music)
        for (const auto& c : channels_)
            c->generate_channel(end_time, events, record);
    // Added even without music. An exception from a channel skips this step, leaving the events
    // inserted so far without the text.
    events.insert_before_equals<TMeta_Text_Event>(0, 1, meta_copyright,
                                                  copyright_text(year, user_name, company));
    return music;
}

void TMIDI_Composition::write_composition(TText_Writer& file) const {
    file.write_line("[End of Global]");
    file.write_line();
    for (const auto& c : channels_)
        c->write_channel(file);
    file.write_line("[End of MIDI]");
}

void TMIDI_Composition::read_composition(TText_Reader& file) {
    read_composition(file, vector_container());
}

void TMIDI_Composition::read_composition(TText_Reader& file, const TVector_Container& vectors) {
    // Whatever stands before the marker is skipped. Without a marker this loop uses up the file
    // and no channel is read.
    while (!file.eof()) {
        std::string value = file.read_line();
        if (split_at(value, '=') == "[End of Global]") break;
    }
    while (!file.eof()) {
        std::string value = file.read_line();
        std::string key = split_at(value, '=');
        if (key == "[End of MIDI]") break;
        // This line only selects the channel, which then reads on to its own end marker. Channels
        // the file does not name keep their present state, and a number outside 1..16 throws.
        if (key == "Channel") channel(parse_integer(value)).read_channel(file, vectors);
    }
    current_channel_ = 1;
}
