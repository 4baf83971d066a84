/*
 * Keeps events sorted by time in a gap buffer: one array of slots whose free room sits at the last
 * insertion point, so that neighbouring insertions move few slots. An insertion searches from the
 * cursor, the position of the previous one, moves the gap there and stores the event's pointer
 * beside a copy of its time and channel bytes. Slots own nothing; events handed in as unique_ptr
 * belong to adopted_. insert_channel_start takes the cursor back to the front, so that a further
 * channel merges with the events already listed.
 */
#include "MIDI_Container.h"

#include "Checked.h"
#include "Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

// The exact type is checked, since a subclass could write other bytes.
std::uint8_t channel_bytes_size_of(const TMIDI_Event& event) {
    const std::type_info& type = typeid(event);
    if (type == typeid(TNote_On) || type == typeid(TNote_Off)) return 3;
    if (type == typeid(TPatch)) return 2;
    // Zero means no channel bytes: place_at then copies just the time beside the pointer.
    return 0;
}

TMIDI_Container::~TMIDI_Container() = default;

const TMIDI_Event* TMIDI_Container::event_at(int i) const {
    if (i < 0 || i >= count()) return nullptr;
    return slot(i);
}

std::int32_t TMIDI_Container::last_time() const {
    // -1 tells an empty list from one whose last event is at time 0.
    return count() == 0 ? -1 : time_at(count() - 1);
}

void TMIDI_Container::set_meter(int beats, int denominator_index) {
    // Checked before the assignment, so a refused value leaves the old meter in place and both
    // numbers fit their bytes.
    if (beats < 1 || beats > 255 || denominator_index < 0 || denominator_index > 5)
        throw ERangeError(range_check_error_text);
    meter_ = {static_cast<std::uint8_t>(beats), static_cast<std::uint8_t>(denominator_index)};
}

void TMIDI_Container::set_tempo(int tempo) {
    if (tempo < 32 || tempo > 1024) throw ERangeError(range_check_error_text);
    tempo_ = static_cast<std::int16_t>(tempo);
}

int TMIDI_Container::track_count() const {
    // Entry 0 is skipped, since channels count from 1.
    return static_cast<int>(std::count(channel_used_.begin() + 1, channel_used_.end(), true));
}

bool TMIDI_Container::channel_used(int c) const {
    return c >= 1 && c <= 16 && channel_used_[c];
}

void TMIDI_Container::reset_cursor() {
    cursor_ = 0;
    last_inserted_time_ = 0;
}

int TMIDI_Container::insert_after_equals(std::unique_ptr<TMIDI_Event> event) {
    // Read before the move, which leaves event null. adopted_ must keep the object alive, because
    // its slot holds a bare pointer.
    const std::uint8_t size = channel_bytes_size_of(*event);
    adopted_.push_back(std::move(event));
    return insert(adopted_.back().get(), size, TEquals::after);
}

int TMIDI_Container::insert_before_equals(std::unique_ptr<TMIDI_Event> event) {
    const std::uint8_t size = channel_bytes_size_of(*event);
    adopted_.push_back(std::move(event));
    return insert(adopted_.back().get(), size, TEquals::before);
}

// The searches walk the two physical runs of the gap buffer directly: the positions they pass are
// many (every event of the channels already listed at the same time), the arithmetic per step few.
template <class Goes_On> int TMIDI_Container::scan_forward(int j, Goes_On goes_on) const {
    const TSlot* s = slots_.get();
    const int n = count();
    for (const int run_end = std::min(n, gap_begin_); j < run_end; ++j)
        if (!goes_on(s[j].bytes.time)) return j;
    // Past the gap a position lies gap_size() slots further on: with the gap at slots 4 to 9,
    // position 5 is slot 11.
    const std::size_t gap = gap_size();
    for (; j < n; ++j)
        if (!goes_on(s[j + gap].bytes.time)) return j;
    return n;
}

template <class Goes_On> int TMIDI_Container::scan_backward(int j, Goes_On goes_on) const {
    const TSlot* s = slots_.get();
    const std::size_t gap = gap_size();
    for (; j >= gap_begin_; --j)
        if (!goes_on(s[j + gap].bytes.time)) return j;
    for (; j >= 0; --j)
        if (!goes_on(s[j].bytes.time)) return j;
    // With -1 for "none stopped the scan", find_position adds 1 and gets 0, the front.
    return -1;
}

int TMIDI_Container::find_position(std::int32_t t, TEquals equals) const {
    const int n = count();
    if (n == 0) return 0;
    const bool after = equals == TEquals::after;
    // A later time searches forward from the cursor, an equal or earlier one backward. With times
    // 0, 10, 10, 20, the cursor at 2 and t = 10, "after" stops at once and gives 3; "before"
    // passes both tens and gives 1.
    if (t > last_inserted_time_) {
        if (after) return scan_forward(cursor_, [t](std::int32_t time) { return time <= t; });
        return scan_forward(cursor_, [t](std::int32_t time) { return time < t; });
    }
    const int j = std::min(cursor_, n - 1);
    if (after) return scan_backward(j, [t](std::int32_t time) { return time > t; }) + 1;
    return scan_backward(j, [t](std::int32_t time) { return time >= t; }) + 1;
}

int TMIDI_Container::insert(TMIDI_Event* event, std::uint8_t bytes_size, TEquals equals) {
    changed_ = true;
    channel_used_[event->channel()] = true;
    const std::int32_t t = event->time();
    const int position = find_position(t, equals);
    place_at(position, event, bytes_size);
    cursor_ = position;
    last_inserted_time_ = t;
    return position;
}

// Debug builds keep the gap free of copies of listed events, so that a slip in the index arithmetic
// shows at once instead of reading a stale event. Release builds leave the copies, which nothing
// reads: clearing them costs a twentieth of generation.
void TMIDI_Container::clear_slots([[maybe_unused]] int begin, [[maybe_unused]] int end) {
#ifndef NDEBUG
    if (end > begin)
        std::memset(static_cast<void*>(&slots_[begin]), 0,
                    static_cast<std::size_t>(end - begin) * sizeof(TSlot));
#endif
}

void TMIDI_Container::place_at(int position, TMIDI_Event* event, std::uint8_t bytes_size) {
    if (gap_begin_ == gap_end_) {
        // Grow by doubling with the new gap already at the insertion point. realloc can move a large
        // block's pages instead of copying them, and leaves the new gap's pages untouched until used.
        const std::size_t used = capacity_;
        // A full buffer of 64 with position 10 grows to 128: slots 10 to 63 move to 74 to 127, and
        // the gap becomes 10 up to 74.
        const std::size_t capacity = std::max<std::size_t>(64, used * 2);
        void* grown = std::realloc(slots_.get(), capacity * sizeof(TSlot));
        if (!grown) throw std::bad_alloc();
        // realloc has already disposed of the old block, so ownership is released without freeing
        // it again. When realloc fails, the old block is still owned and intact.
        slots_.release();
        slots_.reset(static_cast<TSlot*>(grown));
        capacity_ = capacity;
        TSlot* s = slots_.get();
        std::memmove(static_cast<void*>(s + capacity - (used - position)), s + position,
                     (used - position) * sizeof(TSlot));
        gap_begin_ = position;
        gap_end_ = position + static_cast<int>(capacity - used);
        clear_slots(gap_begin_, gap_end_);
    } else if (position < gap_begin_) {
        const int moved = gap_begin_ - position;
        // Copied from the back because source and target may overlap. With the gap at 10 up to 14
        // and position 7, slots 7 to 9 go to 11 to 13 and the gap becomes 7 up to 11.
        std::copy_backward(slots_.get() + position, slots_.get() + gap_begin_, slots_.get() + gap_end_);
        clear_slots(position, std::min(gap_begin_, gap_end_ - moved));
        gap_begin_ -= moved;
        gap_end_ -= moved;
    } else if (position > gap_begin_) {
        const int moved = position - gap_begin_;
        std::copy(slots_.get() + gap_end_, slots_.get() + gap_end_ + moved, slots_.get() + gap_begin_);
        clear_slots(std::max(gap_end_, gap_begin_ + moved), gap_end_ + moved);
        gap_begin_ += moved;
        gap_end_ += moved;
    }
    TChannel_Bytes bytes{event->time()};
    if (bytes_size > 0) {
        // Channels count from 1 but the status byte counts them from 0, so channel 10 adds 9.
        bytes.status = static_cast<std::uint8_t>(event->kind() + event->channel() - 1);
        bytes.data1 = event->data1();
        bytes.data2 = bytes_size == 3 ? event->data2() : 0;
        bytes.size = bytes_size;
    }
    // By now gap_begin_ equals position in every case; the next insertion right behind this one
    // moves nothing.
    slots_[gap_begin_++] = {bytes, event};
}

void TMIDI_Container::insert_channel_start(int channel, int program, std::string_view instrument_name,
                                           std::string_view channel_name) {
    // From the front, each "before" insertion at time 0 lands at position 0 and pushes the patch
    // back by one: the order becomes track name, instrument name, patch, with patch ending at 2.
    reset_cursor();
    int patch = insert_before_equals<TPatch>(0, channel, program);
    if (insert_before_equals<TMeta_Text_Event>(0, channel, meta_instrument_name, instrument_name) <= patch)
        ++patch;
    if (insert_before_equals<TMeta_Text_Event>(0, channel, meta_track_name, channel_name) <= patch) ++patch;
    // The cursor rests on the patch, so a following "after" insertion at time 0 lands right behind
    // it, ahead of events that other channels have there.
    cursor_ = patch;
}

void TMIDI_Container::clear_events() {
    // Destroys the arena's events while slots still point at them; widening the gap over the whole
    // capacity below puts those pointers out of reach. The slot array is kept for the next
    // filling.
    arena_.rewind();
    adopted_.clear();
    clear_slots(0, static_cast<int>(capacity_));
    gap_begin_ = 0;
    gap_end_ = static_cast<int>(capacity_);
    reset_cursor();
    channel_used_.fill(false);
    changed_ = false;
}
