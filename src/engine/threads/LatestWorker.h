// Work done behind the thread that hands it over, on a thread of its own and one piece at a
// time, where only the newest work counts: work handed over while other work waits replaces
// it, so a burst of changes costs only the newest one's work. The thread runs only while work
// waits or runs (under Wine each thread holds about 1 MB of private memory), and the next
// work handed over starts another.
//
// When the system has no thread to give, the caller that handed the work over does it
// itself before Hand returns, with whatever comes meanwhile, and the next work handed over
// tries a thread again: nothing is lost and nothing waits for a thread that never came.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/threads/ThreadStart.h"

namespace tapistro {

class TLatestWorker {
public:
    // Work reports its own failure: it must not throw.
    using TWork = std::function<void()>;

    explicit TLatestWorker(TStartThread startThread = StartSystemThread);
    // Does what waits, then waits for the thread.
    ~TLatestWorker();
    TLatestWorker(const TLatestWorker&) = delete;
    TLatestWorker& operator=(const TLatestWorker&) = delete;

    // Starts the thread when none runs. The caller holds no lock the work takes: without a
    // thread, the work runs on the caller's.
    void Hand(TWork work);
    // Lets go of the work that waits, unrun.
    void Drop();
    // Work waits and has not begun.
    bool Waiting() const;
    // Work waits or runs.
    bool Busy() const;
    // Until no work waits or runs.
    void Wait();

private:
    // Takes the waiting work until none is left.
    void TakeWork();

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    TWork waiting_;
    bool running_ = false;
    // A thread (or a caller in its stead) takes the work; once it has let go of this, it
    // only ends.
    bool taken_ = false;
    std::thread thread_;
    TStartThread startThread_;
};

}  // namespace tapistro
