#pragma once
// A fixed set of worker threads that share out the indexes of a loop, so that grid evaluations use
// every core. Indexes are claimed in increasing order; a loop can be waited for index by index, which
// lets the calling thread consume results in order while the workers run ahead.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TWork_Pool {
  public:
    explicit TWork_Pool(unsigned threads);
    ~TWork_Pool();
    TWork_Pool(const TWork_Pool&) = delete;
    TWork_Pool& operator=(const TWork_Pool&) = delete;

    // One thread per core, started on first use and kept for the process.
    static TWork_Pool& shared();
    unsigned size() const { return static_cast<unsigned>(threads_.size()); }

    struct TLoop_State;

  private:
    friend class TParallel_Loop;
    void submit(const std::shared_ptr<TLoop_State>& loop);
    void withdraw(const std::shared_ptr<TLoop_State>& loop);
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<TLoop_State>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// task(0) .. task(count - 1) on up to `workers` pool threads. Tasks must not throw. The destructor
// stops claiming and waits for the tasks that are running, so a task may refer to the caller's frame.
class TParallel_Loop {
  public:
    TParallel_Loop(TWork_Pool& pool, int count, unsigned workers, std::function<void(int)> task);
    ~TParallel_Loop();
    TParallel_Loop(const TParallel_Loop&) = delete;
    TParallel_Loop& operator=(const TParallel_Loop&) = delete;

    // The calling thread claims indexes as well until none are left, then waits for the workers.
    void help_and_finish();
    // Blocks until task(index) has returned.
    void wait_for(int index);
    // Claims no further index; tasks already running still finish.
    void cancel();
    // Waits until no worker runs a task of this loop any more.
    void finish();

  private:
    TWork_Pool& pool_;
    std::shared_ptr<TWork_Pool::TLoop_State> state_;
};
