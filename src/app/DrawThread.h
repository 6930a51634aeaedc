// Draws the wallpaper off the window's thread for the apply queue.
#pragma once

#include "app/BackgroundJob.h"
#include "engine/ApplyQueue.h"

namespace tapistro {

class TDrawThread final : public DrawRunner {
public:
    void Attach(TUiPost post, TUiTask done) { job_.Attach(std::move(post), std::move(done)); }
    void Start(TDrawJob job) override
    {
        job_.Start([job = std::move(job)] { return DrawWallpaper(job); });
    }
    // The result of the job whose end came (waits for it when taken earlier).
    TDrawResult TakeResult() { return job_.Take(); }
    bool Finished() const noexcept { return job_.Finished(); }

private:
    TBackgroundJob<TDrawResult> job_;
};

}  // namespace tapistro
