// Work that runs off the window's thread: one job at a time on a thread of its own, which
// posts `doneMessage` to the window when its result is ready to take. A job that fails
// hands its error over instead, to be raised where the result is taken.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <thread>
#include <utility>

namespace tapistro {

template <typename Result>
class TBackgroundJob {
public:
    TBackgroundJob() = default;
    // Waits for a job still running: what it writes is never left half done.
    ~TBackgroundJob() { Join(); }
    TBackgroundJob(const TBackgroundJob&) = delete;
    TBackgroundJob& operator=(const TBackgroundJob&) = delete;

    void Attach(HWND window, UINT doneMessage) noexcept
    {
        window_ = window;
        doneMessage_ = doneMessage;
    }

    // Waits for the last job, then starts this one.
    void Start(std::function<Result()> work)
    {
        Join();
        running_ = true;
        thread_ = std::thread([this, work = std::move(work)] {
            try {
                result_ = work();
            } catch (...) {
                error_ = std::current_exception();
            }
            PostMessageW(window_, doneMessage_, 0, 0);
        });
    }

    // Between Start and Take.
    bool Running() const noexcept { return running_; }

    // The result of the job whose message came (waits for it when taken earlier), or its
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

    HWND window_ = nullptr;
    UINT doneMessage_ = 0;
    bool running_ = false;
    std::thread thread_;
    Result result_{};           // written by the thread, read once it is joined
    std::exception_ptr error_;  // likewise
};

}  // namespace tapistro
