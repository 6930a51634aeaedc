#include "engine/WriteBehind.h"

#include <utility>

namespace tapistro {

TWriteBehind::~TWriteBehind()
{
    if (thread_.joinable()) thread_.join();
}

void TWriteBehind::Hand(TWrite write)
{
    TWrite replaced;  // let go after the lock: it may hold much
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        replaced = std::exchange(waiting_, std::move(write));
        if (!std::exchange(threadRuns_, true)) {
            // The last thread has let go of the writes and only ends, if it has not already.
            if (thread_.joinable()) thread_.join();
            thread_ = std::thread([this] { Run(); });
        }
    }
}

bool TWriteBehind::Waiting() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(waiting_);
}

bool TWriteBehind::Busy() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ || running_;
}

void TWriteBehind::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !running_; });
}

// The write is let go before it counts as done: what it held is free for the next caller.
// With no write waiting the thread ends, and the next write handed over starts another.
void TWriteBehind::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (waiting_) {
        TWrite write = std::exchange(waiting_, nullptr);
        running_ = true;
        lock.unlock();
        write();
        write = nullptr;
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
    threadRuns_ = false;
}

}  // namespace tapistro
