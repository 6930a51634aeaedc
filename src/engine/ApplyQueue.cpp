#include "engine/ApplyQueue.h"

#include <algorithm>
#include <exception>

#include "engine/WallpaperEngine.h"

namespace tapistro {

void TApplyQueue::Post(const TApplyRequest& request)
{
    if (held_ && MergesWithWaiting(request)) return;
    waiting_.push_back(request);
    if (!drawing_) BeginWaiting();
}

// An overdue timer ticks every second while a slow first list holds the queue: the ticks
// make one change, not one each. What the user asks for (a row, the next or the previous
// picture) is never dropped: each press is a step.
bool TApplyQueue::MergesWithWaiting(const TApplyRequest& request) const
{
    using Kind = TApplyRequest::Kind;
    if (request.kind != Kind::TimerTick && request.kind != Kind::Resumed && request.kind != Kind::Redraw) return false;
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [&](const TApplyRequest& waiting) { return waiting.kind == request.kind; });
}

void TApplyQueue::Release()
{
    held_ = false;
    if (!drawing_) BeginWaiting();
}

void TApplyQueue::DrawFinished(TDrawResult result)
{
    drawing_ = false;
    std::exception_ptr failure;
    try {
        if (std::optional<TDrawJob> next = engine_.FinishDraw(std::move(result))) {
            Draw(std::move(*next));
            return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed picture does not hold up the requests that wait.
    try {
        BeginWaiting();
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

void TApplyQueue::BeginWaiting()
{
    std::exception_ptr failure;
    while (!drawing_ && !held_ && !waiting_.empty()) {
        const TApplyRequest request = waiting_.front();
        waiting_.pop_front();
        try {
            if (std::optional<TDrawJob> job = engine_.BeginApply(request)) Draw(std::move(*job));
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// Marked before the runner starts, as a runner may hand its result back at once. A runner
// that cannot start ends the operation with its failure; one that drew in place has handed
// its result back already, and the failure raised then goes on.
void TApplyQueue::Draw(TDrawJob job)
{
    drawing_ = true;
    try {
        runner_.Start(std::move(job));
    } catch (...) {
        if (!drawing_) throw;
        drawing_ = false;
        TDrawResult failed;
        failed.error = std::current_exception();
        engine_.FinishDraw(std::move(failed));
    }
}

}  // namespace tapistro
