/*
 * Turns pitches and times into pixel coordinates, with everything going through roll_map so that
 * bands, bars and the position line share one scale. Pitch is mapped as 128 minus the note number,
 * which puts high notes at the top.
 */
#include "Roll_Mapping.h"

#include "Checked.h"
#include "MIDI_Container.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::int16_t roll_map(long double v, long double lo, long double span, long double offset, long double hi) {
    return round_to<std::int16_t>(offset + std::nearbyintl((v - lo) / (hi - lo) * span));
}

std::int32_t note_length(const TMIDI_Container& events, int i) {
    const TMIDI_Event* on = events.event_at(i);
    if (!on) return 0;
    for (int j = i + 1; j < events.count(); ++j) {
        const TMIDI_Event* e = events.event_at(j);
        // Only the two data bytes are compared, not the kind of event, so a release written as a
        // note-on with velocity 0 ends the note too.
        if (e->data1() == on->data1() && e->data2() == 0) return e->time() - on->time();
    }
    return 0;
}

std::vector<TOctave_Band> octave_bands(int tonica, const std::string& tonica_name, int height) {
    std::vector<TOctave_Band> bands;
    int band = 0;
    // With tonica 0 and height 254 the first band runs from y 256 up to 232. The eleventh starts
    // at note 120 and ends at y -8, so the outer bands may reach past the area.
    for (int k = tonica; k < 128; k += 12, ++band)
        bands.push_back({roll_map(128 - k, 0, height, 0, 127), roll_map(128 - (k + 12), 0, height, 0, 127),
                         band, tonica_name + std::to_string(band)});
    return bands;
}

namespace {

bool is_sounding_note_on(const TMIDI_Event& e) {
    // 0xFF marks a meta event, which has no channel or note, so it is ruled out first.
    return e.status_byte() != 0xFF && e.kind() == midi_note_on && e.data2() >= 1;
}

} // namespace

std::vector<TNote_Bar> note_bars(const TMIDI_Container& events, int width, int height) {
    std::vector<TNote_Bar> bars;
    const std::int32_t last = events.last_time();
    // This also keeps roll_map from dividing by zero, as last is its upper bound.
    if (last <= 0) return bars;
    const int span = width - roll_margin;
    for (int i = 0; i < events.count(); ++i) {
        const TMIDI_Event& e = *events.event_at(i);
        if (!is_sounding_note_on(e)) continue;
        // A note without a release gets length 0, hence x0 equal to x1.
        const std::int32_t t0 = e.time(), t1 = t0 + note_length(events, i);
        const int y = roll_map(128 - e.data1(), 0, height, 0, 127);
        const int x0 = roll_map(t0, 0, span, roll_margin, last);
        int x1 = roll_map(t1, 0, span, roll_margin, last);
        // Two bars of the same pitch end to end stay apart by a pixel.
        if (x1 - x0 >= 2) x1 -= 1;
        bars.push_back({x0, x1, y, e.channel(), i});
    }
    return bars;
}

int roll_pen_width(int height) {
    return std::max(1, height / 128);
}

int roll_position_x(std::int32_t t, int width, std::int32_t last_time) {
    if (last_time <= 0) return roll_margin;
    return roll_map(t, 0, width - roll_margin, roll_margin, last_time);
}

int bar_at(const std::vector<TNote_Bar>& bars, int x, int y, int pen_width) {
    // A pen of 3 pixels gives 1 + 2 = 3 pixels of reach above and below, so thin bars can still be
    // hit.
    const int reach = pen_width / 2 + 2;
    for (int k = static_cast<int>(bars.size()) - 1; k >= 0; --k) {
        const TNote_Bar& b = bars[static_cast<size_t>(k)];
        if (std::abs(y - b.y) <= reach && x >= b.x0 - 1 && x <= b.x1 + 1) return k;
    }
    return -1;
}
