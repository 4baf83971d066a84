/*
 * A ring buffer that carries messages with their firing numbers to one consumer, and an estimator
 * of when audio blocks begin. Due times are worked out from the clock when a message is taken, not
 * when it is pushed, so a new clock also moves messages already waiting.
 */
#include "Timed_Queue.h"

// One slot stays free, so that equal head and tail mean empty and never full.
TTimed_Queue::TTimed_Queue(std::size_t capacity) : items_(capacity + 1) {}

void TTimed_Queue::set_clock(const TFiring_Clock& clock) {
    clock_sequence_.fetch_add(1, std::memory_order_acq_rel);
    start_ns_.store(clock.start_ns, std::memory_order_relaxed);
    start_firing_.store(clock.start_firing, std::memory_order_relaxed);
    period_ns_.store(clock.period_ns, std::memory_order_relaxed);
    clock_sequence_.fetch_add(1, std::memory_order_release);
}

TFiring_Clock TTimed_Queue::clock() const {
    TFiring_Clock clock;
    std::uint32_t before, after;
    do {
        before = clock_sequence_.load(std::memory_order_acquire);
        clock.start_ns = start_ns_.load(std::memory_order_relaxed);
        clock.start_firing = start_firing_.load(std::memory_order_relaxed);
        clock.period_ns = period_ns_.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        after = clock_sequence_.load(std::memory_order_relaxed);
    } while ((before & 1) != 0 || before != after);
    return clock;
}

bool TTimed_Queue::push(const TShort_Message& message, std::int64_t firing) {
    while (pushing_.test_and_set(std::memory_order_acquire)) {
    }
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % items_.size();
    const bool room = next != head_.load(std::memory_order_acquire);
    if (room) {
        items_[tail] = {message, generation_.load(std::memory_order_relaxed), firing};
        tail_.store(next, std::memory_order_release);
    }
    pushing_.clear(std::memory_order_release);
    return room;
}

void TTimed_Queue::clear() {
    while (pushing_.test_and_set(std::memory_order_acquire)) {
    }
    // Only the consumer moves head_, so nothing is removed here: take_block passes over items of
    // an older generation, which keep their slots until then.
    generation_.fetch_add(1, std::memory_order_acq_rel);
    pushing_.clear(std::memory_order_release);
}

std::int64_t TTimed_Queue::due_ns(const TFiring_Clock& clock, std::int64_t firing) const {
    return clock.start_ns + (firing - clock.start_firing) * clock.period_ns;
}

std::int64_t TBlock_Clock::block_start(std::int64_t now_ns, int frames, double sample_rate) {
    const std::int64_t error = now_ns - next_ns_;
    const bool tracking = started_ && error < resync_ns && error > -resync_ns;
    // A call 3.2 ms later than expected moves the estimate by only 0.1 ms; from 4 ms on, either
    // way, it starts again from the call.
    const std::int64_t start = tracking ? next_ns_ + error / 32 : now_ns;
    if (!tracking) carry_ns_ = 0;
    started_ = true;
    const double length = frames * 1e9 / sample_rate + carry_ns_;
    const auto whole = static_cast<std::int64_t>(length);
    // 512 frames at 48000 Hz last 10666666.67 ns. The fraction goes into the next block, so that
    // truncation does not add up.
    carry_ns_ = length - static_cast<double>(whole);
    next_ns_ = start + whole;
    return start;
}
