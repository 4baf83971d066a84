#pragma once
// The event list of the longest piece, filled the way generation does (each channel opened at time
// 0, then its notes in increasing time, note-on and note-off through insert_after_equals) for 16
// channels. Durations cycle through `pattern`; the last note of a channel is clamped to the end.
// Beside it, the timing the benchmarks of these lists share.
#include "MIDI_Container.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

inline constexpr std::int32_t piece_end = 32767;

// Wall time of one call of run.
template <class F> double milliseconds(F&& run) {
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}


inline void generate(TMIDI_Container& list, const std::vector<int>& pattern) {
    for (int channel = 1; channel <= 16; ++channel) {
        list.insert_channel_start(channel, channel - 1, "instrument", "channel");
        std::size_t k = static_cast<std::size_t>(channel);
        for (std::int32_t t = 0;;) {
            const std::int32_t off = std::min(t + pattern[k++ % pattern.size()], piece_end);
            const int note = 36 + (t * 7 + channel) % 60;
            list.insert_after_equals<TNote_On>(t, channel, note, 96);
            list.insert_after_equals<TNote_Off>(off, channel, note);
            if (t >= piece_end) break;
            t = off;
        }
    }
    list.insert_before_equals<TMeta_Text_Event>(0, 1, meta_copyright, "Copyright (c) 2026: bench");
}
