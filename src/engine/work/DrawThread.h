// Draws off the engine's thread for its apply queue: one job at a time on a thread of its
// own (TBackgroundJob), whose end is posted back to the engine's thread. The program's
// drawing is DrawWallpaper (Windows only); the runner itself builds on any system.
#pragma once

#include <functional>
#include <utility>

#include "engine/work/ApplyQueue.h"
#include "engine/threads/BackgroundJob.h"
#include "engine/threads/Post.h"

#ifdef _WIN32
#include "engine/desktop/WallpaperDraw.h"
#endif

namespace tapistro {

template <typename Job, typename Result>
class TRunnerThread final : public TJobRunner<Job> {
public:
    using TDraw = std::function<Result(const Job& job)>;

    // `done` runs on the engine's thread once a job has ended.
    TRunnerThread(TDraw draw, TPostTask done) : draw_(std::move(draw)), job_(std::move(done)) {}
    void PostTo(TPost post) { job_.PostTo(std::move(post)); }
    void Start(Job job) override
    {
        job_.Start([draw = draw_, job = std::move(job)] { return draw(job); });
    }
    // The result of the job whose end came (waits for it when taken earlier).
    Result TakeResult() { return job_.Take(); }
    bool Finished() const noexcept { return job_.Finished(); }

private:
    TDraw draw_;
    TBackgroundJob<Result> job_;
};

#ifdef _WIN32

using TDrawRunner = TJobRunner<TDrawJob>;
using TApplyQueue = TApplyQueueOf<TDrawJob, TDrawResult>;

// The program's drawing: DrawWallpaper, given by the engine.
using TDrawThread = TRunnerThread<TDrawJob, TDrawResult>;

#endif

}  // namespace tapistro
