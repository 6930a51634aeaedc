// Work that runs off the window's thread: one job at a time on a thread of its own, which
// posts its `done` function to the window's thread when its result is ready to take. A job
// that fails hands its error over instead, to be raised where the result is taken.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

#include "win/UiThread.h"

namespace tapistro {

template <typename Result>
class TBackgroundJob {
public:
    TBackgroundJob() = default;
    // Waits for a job still running: what it writes is never left half done.
    ~TBackgroundJob() { Join(); }
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    // Before the first Start. Without it, a job's end is posted nowhere.
    void Attach(TUiPost post, TUiTask done)
    {
        post_ = std::move(post);
        done_ = std::move(done);
    }

    // Waits for the last job, then starts this one.
    void Start(std::function<Result()> work)
    {
        Join();
        running_ = true;
        finished_ = false;
        thread_ = std::thread([this, work = std::move(work)] {
            try {
                result_ = work();
            } catch (...) {
                error_ = std::current_exception();
            }
            finished_ = true;
            post_(done_);
        });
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
    void Join()
    {
        if (thread_.joinable()) thread_.join();
    }

    TUiPost post_;
    TUiTask done_;
    bool running_ = false;
    std::atomic<bool> finished_ = false;
    std::thread thread_;
    Result result_{};           // written by the thread, read once it is joined
    std::exception_ptr error_;  // likewise
};

}  // namespace tapistro
