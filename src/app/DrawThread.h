// Draws the wallpaper off the window's thread: each job runs on a thread of its own, which
// posts `doneMessage` to the window when the result is ready to take.
#pragma once

#include <windows.h>

#include <thread>

#include "engine/ApplyQueue.h"

namespace tapistro {

class TDrawThread final : public DrawRunner {
public:
    TDrawThread() = default;
    // Waits for a drawing still running: wallpaper.bmp is never left half written.
    ~TDrawThread() override { Join(); }
    TDrawThread(const TDrawThread&) = delete;
    TDrawThread& operator=(const TDrawThread&) = delete;

    void Attach(HWND window, UINT doneMessage) noexcept
    {
        window_ = window;
        doneMessage_ = doneMessage;
    }
    void Start(TDrawJob job) override;
    // The result of the job whose message came.
    TDrawResult TakeResult();

private:
    void Join();

    HWND window_ = nullptr;
    UINT doneMessage_ = 0;
    std::thread thread_;
    TDrawResult result_;  // written by the thread, read once it is joined
};

}  // namespace tapistro
