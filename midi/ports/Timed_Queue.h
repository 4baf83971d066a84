#pragma once
// Hands messages from the player's timer thread to a back end's audio thread together with the firing
// they belong to, so that the audio thread can put each one at the frame of its time instead of at the
// start of whatever block comes next. The clock says when each firing is due on the monotonic clock;
// a message sounds a constant latency after its firing's time, whatever the audio period.
//
// Producers: the timer thread, and the UI thread for all-notes-off and live program changes (pushes are
// serialised). Consumer: the one audio thread, through take_block. No call allocates or blocks.
#include <atomic>
#include <cstdint>
#include <vector>

// Firing n is due at start_ns + (n - start_firing) * period_ns on the monotonic clock.
struct TFiring_Clock {
    std::int64_t start_ns = 0;
    std::int64_t start_firing = 0;
    std::int64_t period_ns = 1;
};

struct TShort_Message {
    std::uint8_t status, data1, data2;
};

class TTimed_Queue {
public:
    static constexpr std::int64_t as_soon_as_possible = INT64_MIN;

    explicit TTimed_Queue(std::size_t capacity = 4096);

    // Any thread: messages still waiting follow the new clock (a tempo change re-times them).
    void set_clock(const TFiring_Clock& clock);
    TFiring_Clock clock() const;
    // false when the queue is full (the audio thread has stopped taking).
    bool push(const TShort_Message& message, std::int64_t firing);
    // Any thread: what is queued now is dropped (pause, stop); later pushes are kept.
    void clear();
    // Any thread: the audio thread has taken everything pushed so far.
    bool empty() const {
        return head_.load(std::memory_order_acquire) == tail_.load(std::memory_order_acquire);
    }

    // Audio thread: the block of `frames` frames whose first frame sounds at block_start_ns. Calls
    // apply(offset, message) in order for every message due before the block ends, at offset 0 when it
    // is late; later messages stay queued.
    template <class Apply>
    void take_block(std::int64_t block_start_ns, int frames, double sample_rate, std::int64_t latency_ns,
                    Apply&& apply);

private:
    struct TItem {
        TShort_Message message;
        std::uint32_t generation;
        std::int64_t firing;
    };
    std::int64_t due_ns(const TFiring_Clock& clock, std::int64_t firing) const;

    std::vector<TItem> items_;
    std::atomic<std::size_t> head_{0}; // next to take (consumer)
    std::atomic<std::size_t> tail_{0}; // next free (producers)
    std::atomic_flag pushing_ = ATOMIC_FLAG_INIT;
    std::atomic<std::uint32_t> generation_{0};
    // A sequence lock: odd while the clock is being written.
    std::atomic<std::uint32_t> clock_sequence_{0};
    std::atomic<std::int64_t> start_ns_{0}, start_firing_{0}, period_ns_{1};
};

template <class Apply>
void TTimed_Queue::take_block(std::int64_t block_start_ns, int frames, double sample_rate,
                              std::int64_t latency_ns, Apply&& apply) {
    const TFiring_Clock now = clock();
    const std::uint32_t generation = generation_.load(std::memory_order_acquire);
    std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    for (; head != tail; head = (head + 1) % items_.size()) {
        const TItem& item = items_[head];
        if (item.generation != generation) continue;
        long offset = 0;
        if (item.firing != as_soon_as_possible) {
            const double late_by =
                static_cast<double>(due_ns(now, item.firing) + latency_ns - block_start_ns);
            offset = late_by <= 0 ? 0 : static_cast<long>(late_by * sample_rate / 1e9 + 0.5);
        }
        if (offset >= frames) break;
        apply(static_cast<int>(offset), item.message);
    }
    head_.store(head, std::memory_order_release);
}

// Where each audio block of a back end that only calls back (the synthesizer's audio output) begins on
// the monotonic clock. The moment of the call is a noisy reading of it: the estimate follows the sample
// count block by block and is pulled slowly toward the calls, and starts again after a gap (an
// underrun, a restart) larger than `resync_ns`.
class TBlock_Clock {
public:
    static constexpr std::int64_t resync_ns = 4000000;

    // Audio thread: the start of this block of `frames` frames, called at `now_ns`.
    std::int64_t block_start(std::int64_t now_ns, int frames, double sample_rate);
    void restart() { started_ = false; }

private:
    bool started_ = false;
    std::int64_t next_ns_ = 0;
    double carry_ns_ = 0; // the fraction of a nanosecond the block lengths leave over
};
