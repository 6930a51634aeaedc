#include "engine/WriteBehind.h"

#include <utility>

namespace tapistro {

TWriteBehind::~TWriteBehind()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TWriteBehind::Hand(TWrite write)
{
    TWrite replaced;  // let go after the lock: it may hold much
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        replaced = std::exchange(waiting_, std::move(write));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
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
void TWriteBehind::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || ending_; });
        if (!waiting_) return;
        TWrite write = std::exchange(waiting_, nullptr);
        running_ = true;
        lock.unlock();
        write();
        write = nullptr;
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace tapistro
