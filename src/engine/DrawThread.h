// Draws the wallpaper off the engine's thread for its apply queue.
#pragma once

#ifdef _WIN32

#include "engine/ApplyQueue.h"
#include "engine/BackgroundJob.h"

namespace tapistro {

class TDrawThread final : public TDrawRunner {
public:
    explicit TDrawThread(TUiTask done) : job_(std::move(done)) {}
    void PostTo(TUiPost post) { job_.PostTo(std::move(post)); }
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

#endif
