#include "engine/threads/LatestWorker.h"

#include <system_error>
#include <utility>

namespace tapistro {

TLatestWorker::TLatestWorker(TStartThread startThread) : startThread_(std::move(startThread)) {}

TLatestWorker::~TLatestWorker()
{
    if (thread_.joinable()) thread_.join();
}

// The taker is marked before the thread is made, so that work handed over meanwhile from the
// thread itself starts no second one, and unmarked when the thread cannot be made.
void TLatestWorker::Hand(TWork work)
{
    TWork replaced;  // let go after the lock: it may hold much
    std::unique_lock<std::mutex> lock(mutex_);
    replaced = std::exchange(waiting_, std::move(work));
    if (std::exchange(taken_, true)) return;
    // The last thread has let go of the work and only ends, if it has not already.
    if (thread_.joinable()) thread_.join();
    try {
        thread_ = startThread_([this] { TakeWork(); });
        return;
    } catch (const std::system_error&) {
        // No thread to be had: this caller takes the work in its stead.
    }
    lock.unlock();
    TakeWork();
}

void TLatestWorker::Drop()
{
    TWork dropped;
    const std::lock_guard<std::mutex> lock(mutex_);
    dropped = std::exchange(waiting_, nullptr);
}

bool TLatestWorker::Waiting() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(waiting_);
}

bool TLatestWorker::Busy() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_ || running_;
}

void TLatestWorker::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !running_; });
}

// The work is let go before it counts as done: what it held is free for the next caller.
void TLatestWorker::TakeWork()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (waiting_) {
        TWork work = std::exchange(waiting_, nullptr);
        running_ = true;
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
    taken_ = false;
}

}  // namespace tapistro
