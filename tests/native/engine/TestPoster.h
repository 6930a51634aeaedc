// The engine's thread as a test plays it: what workers post waits here, in order, until the
// test runs it on its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "engine/threads/Post.h"

namespace tapistro::test {

class TTestPoster {
public:
    TPost Poster()
    {
        return [this](TPostTask task) {
            const std::lock_guard<std::mutex> lock(mutex_);
            posted_.push_back(std::move(task));
            came_.notify_all();
        };
    }

    // Runs the next task posted, waiting for it (10 s at most); false when none came.
    bool RunNext()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!came_.wait_for(lock, std::chrono::seconds(10), [this] { return !posted_.empty(); })) return false;
        TPostTask task = std::move(posted_.front());
        posted_.pop_front();
        lock.unlock();
        task();
        return true;
    }

    bool Idle()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return posted_.empty();
    }

private:
    std::mutex mutex_;
    std::condition_variable came_;
    std::deque<TPostTask> posted_;
};

}  // namespace tapistro::test
