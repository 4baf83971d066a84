/*
 * Turns a list of MIDI events into written measures. Note-ons and note-offs are paired per
 * channel, notes with the same span become chords, chords are dealt out to voices, and each voice
 * is cut at the bar lines into tied values and rests. Each stage relies on the order left by the
 * one before: chords arrive sorted by start, and within a voice they never overlap. Times stay on
 * the event list's grid throughout.
 */
#include "Score.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>

namespace {
// The end is exclusive: a note from 24 to 32 does not touch a measure that begins at 32.
struct TTimed_Note {
    std::int32_t start = 0;
    std::int32_t end = 0;
    TScore_Note note;
};

struct TChord {
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::vector<TScore_Note> notes;
};

// A name or a program change alone also creates an entry, so notes may be empty.
struct TChannel_Music {
    std::string name;
    std::string instrument;
    int program = 0;
    std::vector<TTimed_Note> notes;
};

// Written values from the longest down; any span is a sum of them.
constexpr std::array<int, 12> written_durations{64, 48, 32, 24, 16, 12, 8, 6, 4, 3, 2, 1};

// Yields null when the event is not a text event; the callers then keep the value they have.
const std::string* meta_text(const TMIDI_Event& event) {
    const auto* text = dynamic_cast<const TMeta_Text_Event*>(&event);
    return text ? &text->text() : nullptr;
}

// Pairs every note-on with the next note-off of its pitch on its channel (first on, first off);
// a note still sounding at the end of the list ends with the list.
std::map<int, TChannel_Music> collect_music(const TMIDI_Container& events, std::string& copyright) {
    std::map<int, TChannel_Music> channels;
    std::map<std::pair<int, int>, std::deque<TTimed_Note>> sounding;
    for (int i = 0; i < events.count(); ++i) {
        const TMIDI_Event& event = *events.event_at(i);
        const int c = event.channel();
        switch (event.kind()) {
        case meta_copyright:
            if (const std::string* text = meta_text(event)) copyright = *text;
            break;
        case meta_track_name:
            if (const std::string* text = meta_text(event)) channels[c].name = *text;
            break;
        case meta_instrument_name:
            if (const std::string* text = meta_text(event)) channels[c].instrument = *text;
            break;
        case midi_program_change:
            channels[c].program = event.data1();
            break;
        case midi_note_on:
            // A note-on with velocity 0 is a note-off in MIDI, so it falls through to the next
            // case.
            if (event.data2() > 0) {
                sounding[{c, event.data1()}].push_back(
                    {event.time(), event.time(), {event.data1(), event.data2()}});
                break;
            }
            [[fallthrough]];
        case midi_note_off: {
            auto& open = sounding[{c, event.data1()}];
            // A note-off with nothing sounding on its channel and pitch is ignored.
            if (open.empty()) break;
            TTimed_Note note = open.front();
            open.pop_front();
            note.end = event.time();
            channels[c].notes.push_back(note);
            break;
        }
        default:
            break;
        }
    }
    for (auto& [key, open] : sounding)
        for (TTimed_Note note : open) {
            note.end = events.last_time();
            channels[key.first].notes.push_back(note);
        }
    return channels;
}

std::vector<TChord> make_chords(std::vector<TTimed_Note> notes) {
    // A note without length would yield no written value but could still open a voice of its own
    // in split_voices.
    std::erase_if(notes, [](const TTimed_Note& n) { return n.end <= n.start; });
    // Sorting by end within the same start puts equal spans side by side, and pitch as the last
    // key does the same for doubled notes. The loop below depends on this, as it compares only
    // with the last chord and its last note. Notes 0-8, 0-8 and 0-16 give two chords, the first
    // with two notes if their pitches differ.
    std::sort(notes.begin(), notes.end(), [](const TTimed_Note& a, const TTimed_Note& b) {
        if (a.start != b.start) return a.start < b.start;
        if (a.end != b.end) return a.end < b.end;
        return a.note.pitch < b.note.pitch;
    });
    std::vector<TChord> chords;
    for (const TTimed_Note& n : notes) {
        if (chords.empty() || chords.back().start != n.start || chords.back().end != n.end)
            chords.push_back({n.start, n.end, {}});
        auto& chord_notes = chords.back().notes;
        // The same pitch twice at once is one written note.
        if (chord_notes.empty() || chord_notes.back().pitch != n.note.pitch) chord_notes.push_back(n.note);
    }
    return chords;
}

// Chords sorted by start go to the first voice that is free by then: the fewest voices for them.
std::vector<std::vector<TChord>> split_voices(const std::vector<TChord>& chords) {
    std::vector<std::vector<TChord>> voices;
    for (const TChord& chord : chords) {
        // A voice is created with a chord in it, so back() is valid. Chords 0-8, 0-16 and 8-16 go
        // to voices 1, 2 and 1 again, since an end equal to the next start counts as free.
        auto free = std::find_if(voices.begin(), voices.end(),
                                 [&](const std::vector<TChord>& v) { return v.back().end <= chord.start; });
        if (free != voices.end())
            free->push_back(chord);
        else
            voices.push_back({chord});
    }
    return voices;
}

// Appends a span as written values, tied to each other when it carries notes.
void append_span(std::vector<TScore_Element>& out, int length, const std::vector<TScore_Note>& notes,
                 bool tied_before, bool tied_after) {
    bool first = true;
    while (length > 0) {
        // Takes the longest value that fits: 20 becomes 16 + 4. The final 1 in the table
        // guarantees a match for any positive length, so the search never reaches the end.
        const int d = *std::find_if(written_durations.begin(), written_durations.end(),
                                    [&](int w) { return w <= length; });
        length -= d;
        TScore_Element element;
        element.duration = d;
        element.notes = notes;
        if (!notes.empty()) {
            // Only the first piece takes the caller's tie from before and only the last the tie to
            // after; the pieces between are tied on both sides.
            element.tie_from_previous = first ? tied_before : true;
            element.tie_to_next = length > 0 ? true : tied_after;
        }
        out.push_back(std::move(element));
        first = false;
    }
}

// The elements of one voice in the measure [begin, begin + length); `next` walks the voice's
// chords across measures. Empty when the voice has nothing in the measure.
std::vector<TScore_Element> voice_measure(const std::vector<TChord>& chords, std::size_t& next,
                                          std::int32_t begin, int length) {
    const std::int32_t end = begin + length;
    std::vector<TScore_Element> elements;
    std::int32_t position = begin;
    std::size_t i = next;
    // Chords in a voice follow one another, so only the last one met here can cross the closing
    // bar line; that is why stepping next back by one is enough.
    for (; i < chords.size() && chords[i].start < end; ++i) {
        const TChord& chord = chords[i];
        if (chord.end <= begin) continue;
        // Clips the chord to the measure. With measures of 32, a chord 24-40 gives 8 in the first,
        // tied onward, and 8 in the second, tied back.
        const std::int32_t from = std::max(chord.start, begin);
        const std::int32_t to = std::min(chord.end, end);
        if (from > position) append_span(elements, from - position, {}, false, false);
        // The last two arguments are separate comparisons, chord.start < begin and chord.end >
        // end, which set the ties across the two bar lines.
        append_span(elements, to - from, chord.notes, chord.start<begin, chord.end> end);
        position = to;
    }
    // A chord that reaches into the next measure is met there again.
    next = i > next && chords[i - 1].end > end ? i - 1 : i;
    // Returning before the closing rest is added lets make_score tell a measure without notes from
    // one to be filled up.
    if (elements.empty()) return elements;
    if (position < end) append_span(elements, end - position, {}, false, false);
    return elements;
}

// The length need not be a single written value: a 5/8 measure lasts 20, which written_value does
// not accept. The flag marks this case.
TScore_Element whole_measure_rest(int length) {
    TScore_Element rest;
    rest.duration = length;
    rest.whole_measure_rest = true;
    return rest;
}
} // namespace

// The cases match written_durations one for one, so each piece made by append_span has a note
// type. A value added to one must be added to the other.
TWritten_Value written_value(int duration) {
    switch (duration) {
    case 64:
        return {true, "breve", 0};
    case 48:
        return {true, "whole", 1};
    case 32:
        return {true, "whole", 0};
    case 24:
        return {true, "half", 1};
    case 16:
        return {true, "half", 0};
    case 12:
        return {true, "quarter", 1};
    case 8:
        return {true, "quarter", 0};
    case 6:
        return {true, "eighth", 1};
    case 4:
        return {true, "eighth", 0};
    case 3:
        return {true, "16th", 1};
    case 2:
        return {true, "16th", 0};
    case 1:
        return {true, "32nd", 0};
    default:
        return {};
    }
}

TScore make_score(const TMIDI_Container& events, int fifths) {
    TScore score;
    const TMeter meter = events.get_meter();
    score.beats = meter.beats;
    // The denominator is stored as a power of two: index 3 means eighths.
    score.beat_type = 1 << meter.denominator_index;
    // Multiplying first keeps the result exact for beat types up to 32: 6/8 gives 6 * 32 / 8 = 24.
    score.measure_length = meter.beats * 32 / score.beat_type;
    score.tempo = events.get_tempo();
    score.fifths = fifths;

    const auto channels = collect_music(events, score.copyright);
    std::int32_t piece_end = 0;
    for (const auto& [c, music] : channels)
        for (const TTimed_Note& n : music.notes)
            piece_end = std::max(piece_end, n.end);
    // Rounds up to whole measures: an end at 33 with length 32 gives 2. A piece without notes
    // still counts one. The count is shared, so all parts have equally many measures.
    const int measure_count = std::max<int>(1, (piece_end + score.measure_length - 1) / score.measure_length);

    for (const auto& [c, music] : channels) {
        const auto voices = split_voices(make_chords(music.notes));
        if (voices.empty()) continue;
        TScore_Part part{c, music.name, music.instrument, music.program, {}};
        // One cursor per voice, which voice_measure moves forward; the measures must therefore be
        // visited in ascending order.
        std::vector<std::size_t> next(voices.size(), 0);
        for (int m = 0; m < measure_count; ++m) {
            TScore_Measure measure;
            for (std::size_t v = 0; v < voices.size(); ++v) {
                auto elements =
                    voice_measure(voices[v], next[v], m * score.measure_length, score.measure_length);
                if (elements.empty() && v > 0) continue;
                if (elements.empty()) elements.push_back(whole_measure_rest(score.measure_length));
                // The number comes from the voice's index, not its place in the measure, so a
                // measure may hold voices 1 and 3 without 2.
                measure.voices.push_back({static_cast<int>(v) + 1, std::move(elements)});
            }
            part.measures.push_back(std::move(measure));
        }
        score.parts.push_back(std::move(part));
    }
    return score;
}
