#pragma once
// The one event list of the workspace: generation inserts into it in near time order through a
// cursor, and the player, the file writer, the piano roll and the list window read it by position.
// It also carries the meter and tempo that the file writer needs.
//
// UI thread only for every change. The player's timer thread may call the const readers (count,
// event_at, last_time) while the list is not being changed; they touch no mutable state.
#include "Event_Arena.h"
#include "MIDI_Events.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Bytes of a note or program change in a MIDI file, which the list keeps beside each such event, so
// that the writer and the list's text need not visit a million events spread over memory.
// size is 0 for every other event (meta events, and kinds derived from these three, which may have
// bytes of their own): ask the event itself.
struct TChannel_Bytes {
    std::int32_t time = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t size = 0;
};

// The size above for an event of exactly the type E, known when the list creates it.
template <class E>
inline constexpr std::uint8_t channel_bytes_size =
    std::is_same_v<E, TNote_On> || std::is_same_v<E, TNote_Off> ? 3
    : std::is_same_v<E, TPatch>                                 ? 2
                                                                : 0;
// The same for an event of any type, found at run time.
std::uint8_t channel_bytes_size_of(const TMIDI_Event& event);

struct TMeter {
    std::uint8_t beats = 4;             // beats per measure, 1..255
    std::uint8_t denominator_index = 2; // the beat is 1 / 2^index, index 0..5
};

class TMIDI_Container {
  public:
    TMIDI_Container() = default;
    TMIDI_Container(const TMIDI_Container&) = delete;
    TMIDI_Container& operator=(const TMIDI_Container&) = delete;
    ~TMIDI_Container();

    // Timer thread and UI thread (while the list is not being changed).
    int count() const { return static_cast<int>(capacity_ - gap_size()); }
    // The event at position i (0-based), or nullptr when i is outside 0..count-1. O(1).
    // Timer thread and UI thread (while the list is not being changed).
    const TMIDI_Event* event_at(int i) const;
    // The bytes of event i (0 <= i < count) when it is a note or program change; see TChannel_Bytes.
    // Timer thread and UI thread (while the list is not being changed).
    TChannel_Bytes channel_bytes(int i) const { return physical(i).bytes; }
    // Time of the last event, -1 for an empty list.
    std::int32_t last_time() const;

    // ERangeError for beats 0 or a denominator index above 5.
    void set_meter(int beats, int denominator_index);
    TMeter get_meter() const { return meter_; }
    // ERangeError outside 32..1024 (quarter notes per minute).
    void set_tempo(int tempo);
    std::int16_t get_tempo() const { return tempo_; }

    int track_count() const;
    // false for c outside 1..16.
    bool channel_used(int c) const;

    // cursor := 0, last inserted time := 0.
    void reset_cursor();
    // Ordered insertion searching from the cursor; equal times go after (after_equals) or before
    // (before_equals) the events met by the search. Both return the position the event went to,
    // which becomes the cursor. The list takes ownership.
    int insert_after_equals(std::unique_ptr<TMIDI_Event> event);
    int insert_before_equals(std::unique_ptr<TMIDI_Event> event);
    // The same for an event that the list constructs from `args` in its own storage: the way to
    // build a piece, since a million events then cost neither a million allocations nor, on
    // regeneration, a million frees. The event stays where it is until clear_events.
    template <class E, class... Args> int insert_after_equals(Args&&... args) {
        return insert(create<E>(std::forward<Args>(args)...), channel_bytes_size<E>, TEquals::after);
    }
    template <class E, class... Args> int insert_before_equals(Args&&... args) {
        return insert(create<E>(std::forward<Args>(args)...), channel_bytes_size<E>, TEquals::before);
    }

    // Opens a channel at time 0: resets the cursor and inserts, in front of every event listed so
    // far, the channel's name (meta 3), its instrument name (meta 4) and its program change, in
    // that order. The cursor is left on the program change, so that notes inserted next at time 0
    // with insert_after_equals follow it and sound with the channel's instrument.
    void insert_channel_start(int channel, int program, std::string_view instrument_name,
                              std::string_view channel_name);

    // Ends every event, resets the cursor and clears the channel-used and changed flags. The storage
    // of the events is kept for the next piece.
    void clear_events();

    // Set by every insertion; the list window clears it once it shows the list.
    bool changed() const { return changed_; }
    void clear_changed() { changed_ = false; }

    int cursor() const { return cursor_; }
    std::int32_t last_inserted_time() const { return last_inserted_time_; }

  private:
    enum class TEquals { after, before };
    // Notes, program changes and meta events without a text have nothing to end.
    template <class E>
    static constexpr bool ends_trivially = channel_bytes_size<E> > 0 || std::is_same_v<E, TMeta_Event>;
    template <class E, class... Args> E* create(Args&&... args) {
        return arena_.create<E, ends_trivially<E>>(std::forward<Args>(args)...);
    }
    int insert(TMIDI_Event* event, std::uint8_t bytes_size, TEquals equals);
    int find_position(std::int32_t t, TEquals equals) const;
    template <class Goes_On> int scan_forward(int j, Goes_On goes_on) const;
    template <class Goes_On> int scan_backward(int j, Goes_On goes_on) const;
    // Empties slots of the gap (zero bytes are an empty slot).
    void clear_slots(int begin, int end);
    void place_at(int position, TMIDI_Event* event, std::uint8_t bytes_size);
    // Each slot keeps its event's time and bytes beside the pointer (in what would be padding), so
    // that the searches and the readers of notes stay in one contiguous array.
    struct TSlot {
        TChannel_Bytes bytes;
        TMIDI_Event* event = nullptr;
    };
    static_assert(sizeof(TSlot) == 16 && std::is_trivially_copyable_v<TSlot>);
    const TSlot& physical(int i) const { return slots_[i < gap_begin_ ? i : i + gap_size()]; }
    std::int32_t time_at(int i) const { return physical(i).bytes.time; }
    TMIDI_Event* slot(int i) const { return physical(i).event; }
    std::size_t gap_size() const { return static_cast<std::size_t>(gap_end_ - gap_begin_); }

    // A gap buffer of owned events: logical order is slots_[0, gap_begin_) then
    // slots_[gap_end_, capacity_). Insertions land next to the cursor, so moving the gap costs no
    // more than the search before it, and a position still maps to its event in O(1).
    struct TFree {
        void operator()(TSlot* memory) const { std::free(memory); }
    };
    std::unique_ptr<TSlot[], TFree> slots_;
    std::size_t capacity_ = 0;
    // Where the events live: constructed in place by the list, or built elsewhere and handed over.
    TEvent_Arena arena_;
    std::vector<std::unique_ptr<TMIDI_Event>> adopted_;
    int gap_begin_ = 0;
    int gap_end_ = 0;

    int cursor_ = 0;
    std::int32_t last_inserted_time_ = 0;
    bool changed_ = false;
    std::array<bool, 17> channel_used_{}; // index 0 unused
    TMeter meter_;
    std::int16_t tempo_ = 256;
};
