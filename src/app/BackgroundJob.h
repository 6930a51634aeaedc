// Work that runs off the window's thread: one job at a time on a thread of its own, which
// posts `doneMessage` to the window when its result is ready to take.
#pragma once

#include <windows.h>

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
            result_ = work();
            PostMessageW(window_, doneMessage_, 0, 0);
        });
    }

    // Between Start and Take.
    bool Running() const noexcept { return running_; }

    // The result of the job whose message came (waits for it when taken earlier).
    Result Take()
    {
        Join();
        running_ = false;
        return std::move(result_);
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
    Result result_{};  // written by the thread, read once it is joined
};

}  // namespace tapistro
