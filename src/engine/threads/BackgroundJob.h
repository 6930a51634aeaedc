// Work that runs off the engine's thread: one job at a time on a thread of its own, which
// posts its `done` function back to the engine's thread (the window's) when its result is
// ready to take. A job that fails hands its error over instead, to be raised where the
// result is taken.
//
// Without a poster (the engine's tests and benchmarks, which pump no messages) a job runs
// in place and `done` right after it: the same code, with no thread. A job may be let go
// at the close instead of waited for (Abandon).
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "engine/threads/Post.h"

namespace tapistro {

template <typename Result>
class TBackgroundJob {
public:
    explicit TBackgroundJob(TPostTask done = {}) : done_(std::move(done)) {}
    // Waits for a job still running that was not abandoned: what it writes is never left
    // half done.
    ~TBackgroundJob() { Join(); }
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    // Before the first Start: from then on each job runs on a thread and its end is posted.
    void PostTo(TPost post) { post_ = std::move(post); }

    // Waits for the last job, then starts this one. The thread holds only the run's own
    // state and copies of what it is given, so it may outlive the job (Abandon).
    void Start(std::function<Result()> work)
    {
        Join();
        running_ = true;
        run_ = std::make_shared<TRun>();
        if (!post_) {
            Run(*run_, work);
            if (done_) done_();
            return;
        }
        try {
            thread_ = std::thread([run = run_, work = std::move(work), post = post_, done = done_] {
                Run(*run, work);
                // Posted, and checked where it runs: the job is abandoned on that thread.
                post([run, done] {
                    if (!run->abandoned && done) done();
                });
            });
        } catch (...) {
            // No thread (the system has none to give): nothing runs, and the next Start may.
            running_ = false;
            run_.reset();
            throw;
        }
    }

    // Between Start and Take (or Abandon).
    bool Running() const noexcept { return running_; }
    // The job has ended: Take does not wait.
    bool Finished() const noexcept { return run_ && run_->finished; }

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
        failure = std::exchange(run_->error, nullptr);
        return std::exchange(run_->result, Result{});
    }

    // Waits up to `milliseconds` for the running job to end; true when it has.
    bool WaitFor(unsigned milliseconds) const
    {
        for (unsigned waited = 0; !Finished() && waited < milliseconds; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Finished();
    }

    // Lets the running job go without waiting for it (a share that does not answer holds
    // it for a minute): it ends on its own, its result is dropped and its end calls
    // nothing. On the thread the ends are posted to.
    void Abandon() noexcept
    {
        if (run_) run_->abandoned = true;
        if (thread_.joinable()) thread_.detach();
        running_ = false;
    }

private:
    // One job's state, shared by its thread and the job.
    struct TRun {
        Result result{};           // written by the thread, read once it is joined
        std::exception_ptr error;  // likewise
        std::atomic<bool> finished = false;
        bool abandoned = false;  // on the thread the ends are posted to
    };

    static void Run(TRun& run, const std::function<Result()>& work)
    {
        try {
            run.result = work();
        } catch (...) {
            run.error = std::current_exception();
        }
        run.finished = true;
    }

    void Join()
    {
        if (thread_.joinable()) thread_.join();
    }

    TPost post_;
    TPostTask done_;
    bool running_ = false;
    std::shared_ptr<TRun> run_;
    std::thread thread_;
};

}  // namespace tapistro
