/*
 * Shares out a loop's indexes among pool threads and lets the calling thread join in or wait for
 * single indexes. A TParallel_Loop queues its shared state; workers enlist in the loop at the
 * front of the queue and claim indexes from an atomic counter until it passes the count. The
 * pool's mutex guards the queue and the enlisting, the state's mutex the finished marks and the
 * number of active workers. A worker takes the second while holding the first, so no code may take
 * them in the opposite order.
 */
#include "Work_Pool.h"

struct TWork_Pool::TLoop_State {
    std::function<void(int)> task;
    int count = 0;
    unsigned wanted_workers = 0;
    unsigned enlisted = 0; // guarded by the pool's mutex
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};

    std::mutex mutex;
    std::condition_variable changed;
    int active = 0;         // threads inside run(), guarded by mutex
    std::vector<char> done; // guarded by mutex

    void run() {
        for (;;) {
            if (cancelled.load(std::memory_order_relaxed)) return;
            const int index = next.fetch_add(1);
            if (index >= count) return;
            // The index is marked done only after the task returns, and under the mutex, so that
            // wait_for cannot miss the change between its test and its sleep.
            task(index);
            {
                std::lock_guard lock(mutex);
                done[index] = 1;
            }
            changed.notify_all();
        }
    }
    void enter() {
        std::lock_guard lock(mutex);
        ++active;
    }
    void leave() {
        {
            std::lock_guard lock(mutex);
            --active;
        }
        changed.notify_all();
    }
};

TWork_Pool::TWork_Pool(unsigned threads) {
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (unsigned k = 0; k < threads; ++k)
        threads_.emplace_back([this] { work(); });
}

// Workers leave only once the queue is empty, so loops still queued are run before the joins
// return.
TWork_Pool::~TWork_Pool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

TWork_Pool& TWork_Pool::shared() {
    static TWork_Pool pool(std::thread::hardware_concurrency());
    return pool;
}

void TWork_Pool::submit(const std::shared_ptr<TLoop_State>& loop) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(loop);
    }
    wake_.notify_all();
}

void TWork_Pool::withdraw(const std::shared_ptr<TLoop_State>& loop) {
    std::lock_guard lock(mutex_);
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
        if (*it == loop) {
            queue_.erase(it);
            return;
        }
}

void TWork_Pool::work() {
    for (;;) {
        std::shared_ptr<TLoop_State> loop;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            loop = queue_.front();
            // This counts entries, not distinct threads: a worker that comes back to a loop still
            // queued is counted again.
            if (++loop->enlisted >= loop->wanted_workers) queue_.pop_front();
            // Entering under the pool's lock: a loop that is withdrawn afterwards still sees this worker.
            loop->enter();
        }
        loop->run();
        loop->leave();
    }
}

TParallel_Loop::TParallel_Loop(TWork_Pool& pool, int count, unsigned workers, std::function<void(int)> task)
    : pool_(pool), state_(std::make_shared<TWork_Pool::TLoop_State>()) {
    state_->task = std::move(task);
    state_->count = count < 0 ? 0 : count;
    state_->done.assign(static_cast<size_t>(state_->count), 0);
    state_->wanted_workers = workers;
    if (workers > 0 && state_->count > 0) pool_.submit(state_);
}

TParallel_Loop::~TParallel_Loop() {
    cancel();
    finish();
}

void TParallel_Loop::help_and_finish() {
    // The calling thread runs without enter(), so finish() waits for the pool's workers alone.
    state_->run();
    finish();
}

void TParallel_Loop::wait_for(int index) {
    // The index must be one that gets claimed: after a cancel, or without workers, an unclaimed
    // index is never marked done.
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->done[static_cast<size_t>(index)] != 0; });
}

void TParallel_Loop::cancel() {
    state_->cancelled = true;
}

void TParallel_Loop::finish() {
    // Withdrawing comes first: from then on no worker can enter, so the active count can only fall
    // and zero is final.
    pool_.withdraw(state_);
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return state_->active == 0; });
}
