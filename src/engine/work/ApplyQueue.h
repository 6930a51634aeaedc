// The one way the window applies pictures: the change-now button, the tray, "/c", the
// hotkeys, the timer, a double-click and the redraw after a display change all post their
// request here. One picture is drawn at a time, off the window's thread; a request made
// meanwhile waits and runs once after it, in the order they came.
//
// The queue knows the drawing only as a job to hand a runner and a result to hand back, so
// it builds on any system: the program's is TApplyQueue (engine/DrawThread.h), over the
// engine's TDrawJob and TDrawResult.
#pragma once

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>
#include <utility>

#include "engine/work/ApplyRequest.h"

namespace tapistro {

// What the queue asks of whoever applies pictures (the engine), on the engine's thread.
template <typename Job, typename Result>
class TApplySteps {
public:
    virtual ~TApplySteps() = default;
    // Begins the request's operation: the job to draw, or nothing when the operation ended
    // at once. One operation at a time.
    virtual std::optional<Job> BeginApply(const TApplyRequest& request) = 0;
    // The drawing's result: the job to draw next, or nothing when the operation ended. A
    // failure is raised once the operation has ended.
    virtual std::optional<Job> FinishDraw(Result result) = 0;
    // An operation waits for its drawing.
    virtual bool Applying() const noexcept = 0;
};

// Draws a job elsewhere, and hands the result to TApplyQueueOf::DrawFinished on the engine's
// thread when it is done.
template <typename Job>
class TJobRunner {
public:
    virtual ~TJobRunner() = default;
    virtual void Start(Job job) = 0;
};

// `Result` carries a drawing's failure in its `error` (a std::exception_ptr).
template <typename Job, typename Result>
class TApplyQueueOf {
public:
    TApplyQueueOf(TApplySteps<Job, Result>& steps, TJobRunner<Job>& runner) : steps_(steps), runner_(runner) {}
    TApplyQueueOf(const TApplyQueueOf&) = delete;
    TApplyQueueOf& operator=(const TApplyQueueOf&) = delete;

    // Begins the request now when nothing is being drawn, else after the requests before it.
    // While held, an unattended request (a tick, a wake, a redraw) of a kind that waits
    // already is merged with it; the user's requests are not.
    void Post(const TApplyRequest& request)
    {
        if (held_ && MergesWithWaiting(request)) return;
        waiting_.push_back(request);
        if (!drawing_) BeginWaiting();
    }

    // The runner's result. A failure is raised once the next requests have begun: a failed
    // picture does not hold up the requests that wait.
    void DrawFinished(Result result)
    {
        drawing_ = false;
        std::exception_ptr failure;
        try {
            if (std::optional<Job> next = steps_.FinishDraw(std::move(result))) {
                Draw(std::move(*next));
                return;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            BeginWaiting();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        if (failure) std::rethrow_exception(failure);
    }

    // A picture is being drawn.
    bool Busy() const noexcept { return drawing_; }
    std::size_t Waiting() const noexcept { return waiting_.size(); }
    // Forgets the requests that wait (the program ends).
    void DropWaiting() noexcept { waiting_.clear(); }
    // Lets requests wait without beginning until Release: the window holds them until its
    // list is there, so an early tick, hotkey or "/c" is not lost on an empty list.
    void Hold() noexcept { held_ = true; }
    void Release()
    {
        held_ = false;
        if (!drawing_) BeginWaiting();
    }

private:
    // An overdue timer ticks every second while a slow first list holds the queue: the ticks
    // make one change, not one each. What the user asks for (a row, the next or the previous
    // picture) is never dropped: each press is a step.
    bool MergesWithWaiting(const TApplyRequest& request) const
    {
        using Kind = TApplyRequest::Kind;
        if (request.kind != Kind::TimerTick && request.kind != Kind::Resumed && request.kind != Kind::Redraw)
            return false;
        return std::any_of(waiting_.begin(), waiting_.end(),
                           [&](const TApplyRequest& waiting) { return waiting.kind == request.kind; });
    }

    // Begins the waiting requests in order until one needs a drawing; raises the first
    // failure once it has gone as far as it can.
    void BeginWaiting()
    {
        std::exception_ptr failure;
        while (!drawing_ && !held_ && !waiting_.empty()) {
            const TApplyRequest request = waiting_.front();
            waiting_.pop_front();
            try {
                if (std::optional<Job> job = steps_.BeginApply(request)) Draw(std::move(*job));
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
        if (failure) std::rethrow_exception(failure);
    }

    // Marked before the runner starts, as a runner may hand its result back at once. A runner
    // that cannot start ends the operation with its failure; one that drew in place has handed
    // its result back already, and the failure raised then goes on.
    void Draw(Job job)
    {
        drawing_ = true;
        try {
            runner_.Start(std::move(job));
        } catch (...) {
            if (!drawing_) throw;
            drawing_ = false;
            Result failed{};
            failed.error = std::current_exception();
            steps_.FinishDraw(std::move(failed));
        }
    }

    TApplySteps<Job, Result>& steps_;
    TJobRunner<Job>& runner_;
    std::deque<TApplyRequest> waiting_;
    bool drawing_ = false;
    bool held_ = false;
};

}  // namespace tapistro
