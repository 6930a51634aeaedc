// Draws the wallpaper off the window's thread for the apply queue.
#pragma once

#include "app/BackgroundJob.h"
#include "engine/ApplyQueue.h"

namespace tapistro {

class TDrawThread final : public DrawRunner {
public:
    void Attach(HWND window, UINT doneMessage) noexcept { job_.Attach(window, doneMessage); }
    void Start(TDrawJob job) override
    {
        job_.Start([job = std::move(job)] { return DrawWallpaper(job); });
    }
    // The result of the job whose message came.
    TDrawResult TakeResult() { return job_.Take(); }

private:
    TBackgroundJob<TDrawResult> job_;
};

}  // namespace tapistro
