// Work that runs off the engine's thread: one job at a time on a thread of its own, which
// posts its `done` function back to the engine's thread (the window's) when its result is
// ready to take. A job that fails hands its error over instead, to be raised where the
// result is taken.
//
// Without a poster (the engine's tests and benchmarks, which pump no messages) a job runs
// in place and `done` right after it: the same code, with no thread.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

#include "engine/Post.h"

namespace tapistro {

template <typename Result>
class TBackgroundJob {
public:
    explicit TBackgroundJob(TPostTask done = {}) : done_(std::move(done)) {}
    // Waits for a job still running: what it writes is never left half done.
    ~TBackgroundJob() { Join(); }
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    // Before the first Start: from then on each job runs on a thread and its end is posted.
    void PostTo(TPost post) { post_ = std::move(post); }

    // Waits for the last job, then starts this one.
    void Start(std::function<Result()> work)
    {
        Join();
        running_ = true;
        finished_ = false;
        if (!post_) {
            Run(work);
            if (done_) done_();
            return;
        }
        try {
            thread_ = std::thread([this, work = std::move(work)] {
                Run(work);
                post_(done_);
            });
        } catch (...) {
            // No thread (the system has none to give): nothing runs, and the next Start may.
            running_ = false;
            throw;
        }
    }

    // Between Start and Take.
    bool Running() const noexcept { return running_; }
    // The job has ended: Take does not wait.
    bool Finished() const noexcept { return finished_; }

    // The result of the job whose end came (waits for it when taken earlier), or its
    // error raised.
    Result Take()
    {
        std::exception_ptr failure;
        Result result = Take(failure);
        if (failure) std::rethrow_exception(failure);
        return result;
    }

    // As Take, but a failed job's error goes to `failure` (and its result is empty), so the
    // caller can start the work waiting after it first.
    Result Take(std::exception_ptr& failure)
    {
        Join();
        running_ = false;
        failure = std::exchange(error_, nullptr);
        return std::exchange(result_, Result{});
    }

private:
    void Run(const std::function<Result()>& work)
    {
        try {
            result_ = work();
        } catch (...) {
            error_ = std::current_exception();
        }
        finished_ = true;
    }

    void Join()
    {
        if (thread_.joinable()) thread_.join();
    }

    TPost post_;
    TPostTask done_;
    bool running_ = false;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
    Result result_{};           // written by the thread, read once it is joined
    std::exception_ptr error_;  // likewise
};

}  // namespace tapistro
