// One way back to a window's thread: any thread posts a function, and the window's thread
// runs it, in the order posted, from its message loop. The functions go through a hidden
// message-only window of their own, so the window they serve keeps only its Win32 messages.
//
// A worker keeps a TUiPost, not the TUiThread: once the TUiThread is gone (the window closes
// while the worker is still busy), what it posts is dropped, and a function still waiting
// is let go unrun, its captures freed.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "win/ErrorReport.h"

namespace tapistro {

using TUiTask = std::function<void()>;

// Posts to a TUiThread from any thread, and stays safe to call after the TUiThread is gone.
// An empty one drops what it is given.
class TUiPost {
public:
    struct TState;
    TUiPost() = default;
    explicit TUiPost(std::shared_ptr<TState> state) noexcept : state_(std::move(state)) {}
    // False when the task was dropped: the TUiThread is gone, or the window's queue is full.
    bool operator()(TUiTask task) const;
    // Whether it posts anywhere.
    explicit operator bool() const noexcept { return static_cast<bool>(state_); }

private:
    std::shared_ptr<TState> state_;
};

class TUiThread {
public:
    // Made on the thread the functions are to run on, which must pump messages. A function's
    // error is reported as a window procedure's is, through `report` over `owner`
    // (RunReportingErrors), and the next functions still run. Raises EOSError when the
    // hidden window cannot be made.
    explicit TUiThread(HWND owner = nullptr, TErrorReport report = {});
    // On the same thread. Functions waiting are dropped; none runs after this.
    ~TUiThread();
    TUiThread(const TUiThread&) = delete;
    TUiThread& operator=(const TUiThread&) = delete;

    void Post(TUiTask task) const { post_(std::move(task)); }
    // For a worker that may post after this is gone.
    const TUiPost& Poster() const noexcept { return post_; }
    // The hidden window whose messages run the functions (a test pumps only those).
    HWND Window() const noexcept;

private:
    std::shared_ptr<TUiPost::TState> state_;
    TUiPost post_;
};

}  // namespace tapistro
