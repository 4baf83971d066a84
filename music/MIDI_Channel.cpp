/*
 * Turns the vectors bound to a channel's four aspects into note-on and note-off events, and saves
 * and restores the channel as text. generate_channel takes a TAspect_Reading of each aspect, then
 * walks an index upwards from 1: the notes vector gives a pitch through the scale, while duration
 * and velocity come from their vectors or from defaults. Onsets follow the time vector if there is
 * one; otherwise the durations add up. The scale is borrowed, has its range changed by generation,
 * and must be set before a channel with a notes vector generates.
 */
#include "MIDI_Channel.h"

#include "Checked.h"
#include "MIDI_Container.h"
#include "Musical_Scale.h"
#include "Note_Names.h"
#include "Note_Provenance.h"
#include "Number_Text.h"
#include "Patch_Names.h"
#include "String_Functions.h"
#include "User_Interface.h"
#include "Vector.h"
#include "Window_Messages.h"

#include <algorithm>
#include <cmath>

namespace {

// One aspect as generation reads it: the settings, the bound vector and the value mapping.
struct TAspect_Reading {
    // The settings are a copy, so a change made to the aspect while process_events runs does not
    // reach the loop. The vector is only pointed to and must outlive the reading.
    TAspect_Settings settings;
    TVector* vector = nullptr;

    explicit TAspect_Reading(const TMIDI_Aspect& aspect)
        : settings(aspect.settings()), vector(aspect.vector()) {}

    // The same vector may feed several aspects through different dimensions, so every read selects
    // its own. Selecting only on a change keeps a missing dimension to one message per channel
    // instead of one per note.
    long double value(std::int32_t index) const {
        if (vector->get_dimension() != settings.dimension) vector->set_dimension(settings.dimension);
        return vector->value_at(index);
    }

    // x mapped onto lo..lo+range, or clamped to lo..hi without rescale.
    std::int32_t map(long double x, std::int32_t lo, std::int32_t range, std::int32_t hi) const {
        if (settings.rescale) return rescale_value(lo, range, x, vector->get_min(), vector->get_max());
        return clamp_value(lo, hi, x);
    }
    // The order counts: value selects this aspect's dimension first, and only then does map ask
    // the same vector for its minimum and maximum.
    std::int32_t mapped(std::int32_t index, std::int32_t lo, std::int32_t range, std::int32_t hi) const {
        return map(value(index), lo, range, hi);
    }
    std::string vector_name() const { return vector ? vector->get_name() : std::string(); }
};

// The vector's value picks an entry by its place between the vector's minimum and maximum. With
// limits 4, 8, 16 and a vector spanning 0..10, x = 5 scales to 1.5, rounds to k = 2, and j = 1
// picks 8; x = 2 scales to 0.6, giving k = 1 and the first entry, 4. A constant vector gives k = 0
// and so the first entry too.
std::int32_t duration_from_list(const TAspect_Reading& duration, const std::vector<std::uint8_t>& limits,
                                std::int32_t index) {
    auto n = static_cast<std::int32_t>(limits.size());
    long double x = duration.value(index);
    std::int32_t k = rescale_value(0, n, x, duration.vector->get_min(), duration.vector->get_max());
    // Shifting down a little before truncating makes k = 1 pick the first entry like k = 0, and
    // k = n the last one.
    auto j = trunc_to<std::int32_t>(static_cast<long double>(k) - 0.0000001L);
    if (j < 0 || j >= n) throw ERangeError(range_check_error_text);
    return limits[static_cast<size_t>(j)];
}

} // namespace

TMIDI_Channel::TMIDI_Channel(int number, const std::string& name)
    : number_(checked_narrow<std::uint8_t>(number)), name_(name) {
    if (number < 1 || number > 16) throw ERangeError(range_check_error_text);
    // The aspects have to exist before reset_channel, which configures them in place.
    for (int kind = 0; kind < 4; ++kind)
        aspects_[kind] = std::make_unique<TMIDI_Aspect>();
    reset_channel();
}

void TMIDI_Channel::reset_channel() {
    name_ = format_d(number_);
    patch_ = 0;
    aspect(aspect_notes).configure(aspect_notes, 36, 96, 64, true, dimension_y);
    aspect(aspect_duration).configure(aspect_duration, 1, 32, 4, true, dimension_y);
    aspect(aspect_speed).configure(aspect_speed, 0, 127, 96, true, dimension_y);
    // The limits of -1 mean "not set"; generate_channel replaces them with 0 and the end time.
    aspect(aspect_time).configure(aspect_time, -1, -1, 1, true, dimension_y);
    // Unbinding goes through set_vector so that the vectors' use counts go down.
    for (auto& a : aspects_)
        a->set_vector(nullptr);
    aspect(aspect_time).set_allowed(0, 3200);
}

void TMIDI_Channel::set_patch(int patch) {
    patch_ = checked_narrow<std::uint8_t>(patch);
}

TMIDI_Aspect& TMIDI_Channel::aspect(int kind) {
    if (kind < 0 || kind > 3) throw ERangeError(range_check_error_text);
    return *aspects_[kind];
}

const TMIDI_Aspect& TMIDI_Channel::aspect(int kind) const {
    if (kind < 0 || kind > 3) throw ERangeError(range_check_error_text);
    return *aspects_[kind];
}

void TMIDI_Channel::set_aspect(std::unique_ptr<TMIDI_Aspect> replacement) {
    if (!replacement) return;
    // A kind above 3 makes at() throw before the channel has changed.
    auto& place = aspects_.at(replacement->aspect_kind());
    // An aspect handed back to its own place is already owned here. Giving up the second ownership
    // keeps it from being deleted while the channel still uses it.
    if (place.get() == replacement.get()) {
        replacement.release();
        return;
    }
    // The destructor leaves the use count alone, so the old binding has to be released before the
    // assignment destroys the old aspect.
    place->set_vector(nullptr);
    place = std::move(replacement);
}

void TMIDI_Channel::generate_channel(std::int32_t end_time, TMIDI_Container& events,
                                     TGeneration_Record* record) const {
    const TMIDI_Aspect& notes_aspect = aspect(aspect_notes);
    // Tested before the scale, so a channel without a notes vector adds no events and needs no
    // scale.
    if (!notes_aspect.vector()) return;
    if (!scale_) throw EApplication_Error("No tone scale is selected for channel " + name_);

    const TAspect_Reading notes(notes_aspect), duration(aspect(aspect_duration)), speed(aspect(aspect_speed)),
        time(aspect(aspect_time));
    const std::vector<std::uint8_t>& limits = aspect(aspect_duration).limits();
    const TAspect_Settings &N = notes.settings, &D = duration.settings, &S = speed.settings,
                           &T = time.settings;

    std::int32_t t_max = T.maximum, t_min = T.minimum;
    // With an end_time of 1000, limits of -1 and -1 become 0..1000, and 200 and 5000 become
    // 200..1000. A start at or past the end, such as 1200, falls back to 0.
    if (t_max < 0 || t_max > end_time) t_max = end_time;
    if (t_min < 0 || t_min >= t_max) t_min = 0;
    const std::int32_t end = t_max;

    // Other channels may use the same scale with another range, so the range is set anew here,
    // before scale_top is read.
    scale_->set_range_by_index(N.minimum, N.maximum);
    const int top = scale_->scale_top();

    const std::int32_t d_range = checked_sub(D.maximum, D.minimum);
    const std::int32_t s_range = checked_sub(S.maximum, S.minimum);
    const std::int32_t t_range = checked_sub(t_max, t_min);

    std::int32_t i = 1;
    std::int32_t t = t_min;
    bool more = time.vector ? time.vector->get_size() > 1 : t < end;
    post_message(msg_generation_channel, number_, time.vector ? time.vector->get_size() : end);
    process_events();

    // Checked before the first insert, so a refused program adds no event for this channel.
    if (patch_ > 127) throw ERangeError(range_check_error_text);
    events.insert_channel_start(number_, patch_, patch_names()[patch_], name_);
    if (record)
        record->add_source({number_, name_, notes.vector_name(), notes.settings.dimension,
                            duration.vector_name(), time.vector_name()});

    // Without a time vector only the durations move the onset. When a whole period of the duration
    // vector (or the fixed default) leaves it where it was, it will never move again: the channel ends.
    const std::int32_t stall_limit =
        duration.vector ? std::max<std::int32_t>(1, duration.vector->get_size()) : 1;
    std::int32_t stalled = 0;

    while (more) {
        // Read once: some kinds give their elements only in increasing order.
        const long double raw = notes.value(i);
        const int position = notes.map(raw, N.minimum, top, N.maximum);
        const int note = scale_->note_for_index(position);

        std::int32_t dur = D.default_value;
        // With a list of durations, the aspect's own minimum and maximum play no part, and without
        // a vector the default is used as it stands, list or not.
        if (duration.vector)
            dur = limits.empty() ? duration.mapped(i, D.minimum, d_range, D.maximum)
                                 : duration_from_list(duration, limits, i);

        const std::int32_t velocity =
            speed.vector ? speed.mapped(i, S.minimum, s_range, S.maximum) : S.default_value;

        if (time.vector) t = time.mapped(i, t_min, t_range, t_max);
        if (t > end) t = end;

        const int listed = events.insert_after_equals<TNote_On>(t, number_, note, velocity);
        // The index returned by the insert is used at once, before the note-off goes into the same
        // list.
        if (record) record->add(events.event_at(listed), notes.vector->wrapped_index(i), raw);
        // The note-off is capped at the end: onset 990 with a duration of 32 and an end of 1000
        // gives 1000.
        std::int32_t off = checked_add(t, dur);
        if (off > end) off = end;
        events.insert_after_equals<TNote_Off>(off, number_, note);

        if (time.vector) {
            // The time vector's size ends the channel: with 5 elements, i runs from 1 to 5.
            more = time.vector->get_size() > i;
            post_message(msg_generation_progress, 0, i);
        } else {
            more = t < end;
            post_message(msg_generation_progress, 0, t);
            std::int32_t next = checked_add(t, dur);
            // With no duration vector and a default of 0, the limit is 1 and the channel ends
            // after its first note. A vector of 4 elements that all map to 0 ends it after four,
            // while a positive duration sets the count back to 0.
            stalled = next > t ? 0 : stalled + 1;
            if (stalled >= stall_limit) more = false;
            t = next;
        }
        process_events();
        i = checked_add<std::int32_t>(i, 1);
    }
}

void TMIDI_Channel::write_channel(TText_Writer& file) const {
    file.write_line("Channel = " + format_d(number_));
    for (const auto& a : aspects_)
        a->write_aspect(file);
    file.write_line("Patch = " + format_d(patch_));
    file.write_line("Name = " + name_);
    file.write_line("[End Channel]");
    file.write_line();
}

void TMIDI_Channel::read_channel(TText_Reader& file, const TVector_Container& vectors) {
    // The aspect blocks carry on from one another without a search, so this order must match the
    // one in write_channel.
    for (auto& a : aspects_)
        a->read_aspect(file, vectors);
    // Lines with other keys are skipped, and a missing Patch or Name line leaves the present
    // value. The end of the file also ends the block.
    while (!file.eof()) {
        std::string value = file.read_line();
        if (trim_blanks(value) == "[End Channel]") break;
        std::string key = split_at(value, '=');
        if (key == "Patch")
            patch_ = checked_narrow<std::uint8_t>(parse_integer(value));
        else if (key == "Name")
            name_ = value;
    }
}
