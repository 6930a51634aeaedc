// Applying: the operations that put pictures on the desktop, each planned here and drawn by
// DrawWallpaper, in place or on another thread.
#include <algorithm>
#include <stdexcept>

#include "engine/model/Collection.h"
#include "engine/choosing/NextPicture.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "storage/FileHelpers.h"
#include "storage/NumberText.h"

namespace tapistro {

namespace {

// While a full-screen program runs (or the rest), a due change looks again this often.
constexpr std::uint32_t kWaitingChangeMilliseconds = 30000;

using Kind = TApplyRequest::Kind;

}  // namespace

void TWallpaperEngine::Apply(const TApplyRequest& request)
{
    applyQueue_.Post(request);
}

std::optional<TDrawJob> TWallpaperEngine::BeginApply(const TApplyRequest& request)
{
    if (operation_) throw std::logic_error("an operation of applying is already running");
    try {
        return BeginOperation(request);
    } catch (...) {
        // A request that fails before its drawing never leaves the next one refused.
        if (operation_) EndOperation();
        throw;
    }
}

std::optional<TDrawJob> TWallpaperEngine::BeginOperation(const TApplyRequest& request)
{
    TOperation operation;
    operation.kind = request.kind;
    operation.restoreTimerOn = timerOn_;
    switch (request.kind) {
    case Kind::Apply: {
        // The list holds the path: the file is not read again for it.
        const std::ptrdiff_t row = RowOfID(files_, request.id);
        if (row < 0 || !HasFile(files_[static_cast<std::size_t>(row)].FullPath())) return std::nullopt;
        operation.id = request.id;
        StartOperation(std::move(operation));
        return PlanDraw({request.id});
    }
    case Kind::ChangeAtStart:
        // One start, one change: an overdue timer's change that ran first (or a picture the
        // user chose meanwhile) is the start's.
        if (pictureChangedThisRun_) return std::nullopt;
        return BeginOperation({Kind::Change});
    case Kind::Change:
    case Kind::Previous:
        operation.from = LastShownID();
        operation.trial = history_;
        StartOperation(std::move(operation));
        return NextAttempt();
    case Kind::TimerTick:
    case Kind::Resumed:  // a change missed while the computer slept is due now
        return BeginTimerTick();
    case Kind::Redraw:
        return BeginRedraw();
    }
    return std::nullopt;
}

// The change when it is due and nothing must wait for it; the next interval counts from
// the end of the change, also after a failed one.
std::optional<TDrawJob> TWallpaperEngine::BeginTimerTick()
{
    if (!timerOn_ || options_.paused) return std::nullopt;  // a tick sent before the timer stopped
    const std::int64_t now = clock_.Now();
    if (!schedule_.Due(now)) {
        ArmTimer(now);  // early, or the clock went back
        return std::nullopt;
    }
    if (clock_.ChangesMustWait(options_.waitOnBatterySaver)) {
        timer_->Start(kWaitingChangeMilliseconds);
        return std::nullopt;
    }
    TOperation operation;
    operation.kind = Kind::Change;
    operation.restoreTimerOn = true;
    operation.onTimer = true;
    operation.from = LastShownID();
    operation.trial = history_;
    StartOperation(std::move(operation));
    HoldTimer();
    return NextAttempt();
}

std::optional<TDrawJob> TWallpaperEngine::BeginRedraw()
{
    if (!IsRenderedPlacement(options_.placement) || RowOfID(files_, currentID_) < 0) return std::nullopt;
    std::vector<std::int32_t> wanted = monitorPictures_;
    if (wanted.empty() || wanted.front() != currentID_) wanted = {currentID_};
    TOperation operation;
    operation.kind = Kind::Redraw;
    operation.stopsTimer = false;
    operation.id = currentID_;
    StartOperation(std::move(operation));
    return PlanDraw(wanted);
}

void TWallpaperEngine::StartOperation(TOperation operation)
{
    operation_ = std::move(operation);
}

// Only an operation that draws holds the timer: a change with nothing to change leaves it
// counting.
void TWallpaperEngine::HoldTimer()
{
    if (!operation_ || !operation_->stopsTimer || operation_->timerHeld) return;
    operation_->timerHeld = true;
    SetTimerRunning(false, clock_.Now());
}

// A picture that cannot be applied (gone, damaged) is passed over in silence, so one bad
// file never stops the slideshow; the change gives up only when none can be applied. A
// change first goes on through the history after going back; "previous" goes back through
// it, passing over pictures no longer listed or whose file is gone.
std::optional<TDrawJob> TWallpaperEngine::NextAttempt()
{
    TOperation& operation = *operation_;
    const bool back = operation.kind == Kind::Previous;
    if (back || (operation.kind == Kind::Change && !operation.historyDone)) {
        const auto usable = [&](std::int32_t id) {
            const std::ptrdiff_t row = RowOfID(files_, id);
            return row >= 0 && HasFile(files_[static_cast<std::size_t>(row)].FullPath());
        };
        const std::optional<std::size_t> place = back ? operation.trial.Back(usable) : operation.trial.Forward(usable);
        if (place) {
            operation.id = operation.trial.At(*place);
            operation.historyPlace = place;
            return PlanDraw({operation.id});
        }
        operation.historyDone = true;
    }
    operation.historyPlace.reset();
    if (operation.kind == Kind::Change) {
        if (const std::optional<std::int32_t> next = NextInChangeOrder(operation)) {
            operation.id = *next;
            return PlanDraw({*next});
        }
    }
    EndOperation();
    return std::nullopt;
}

// The change order is taken anew for each try, as the list may have changed while the
// last one was drawn; the pictures tried already are passed over.
std::optional<std::int32_t> TWallpaperEngine::NextInChangeOrder(TOperation& operation)
{
    operation.deckUsed = operation.deckUsed || options_.random;
    TChangeOrder order(files_, operation.from, options_.random ? &deck_ : nullptr, random_, PrimaryShape());
    for (std::optional<std::int32_t> next = order.Next(); next; next = order.Next()) {
        if (std::find(operation.tried.begin(), operation.tried.end(), *next) != operation.tried.end()) continue;
        if (HasFile(files_[static_cast<std::size_t>(RowOfID(files_, *next))].FullPath())) return next;
        operation.tried.push_back(*next);
    }
    return std::nullopt;
}

std::optional<TDrawJob> TWallpaperEngine::FinishDraw(TDrawResult result)
{
    if (!operation_) throw std::logic_error("no operation of applying waits for a drawing");
    try {
        if (result.error) {
            EndOperation();
            std::rethrow_exception(result.error);
        }
        TOperation& operation = *operation_;
        if (!result.placement) {
            if (operation.kind == Kind::Apply || operation.kind == Kind::Redraw) {
                EndOperation();
                return std::nullopt;
            }
            if (operation.historyPlace)
                operation.trial.MoveTo(*operation.historyPlace);
            else
                operation.tried.push_back(operation.id);
            return NextAttempt();
        }
        if (operation.kind == Kind::Redraw)
            CommitRedraw(result);
        else
            CommitPicture(result);
        EndOperation();
        TellOfSystemSlideshow(result.systemSlideshow);
        return std::nullopt;
    } catch (...) {
        if (operation_) EndOperation();
        throw;
    }
}

// wallpaper.bmp was replaced only by a complete new one, so a picture that could not be
// decoded, or a write that failed, left the old wallpaper, the desktop values and the
// current picture as they were; only a drawn picture is recorded.
void TWallpaperEngine::CommitPicture(const TDrawResult& result)
{
    const TOperation& operation = *operation_;
    TPictureHistory history = history_;
    if (operation.historyPlace)
        history.MoveTo(*operation.historyPlace);
    else
        history.Record(operation.id);
    // The timer counts anew from this change; its next time is stored with it.
    const bool timerCounts = operation.restoreTimerOn || operation.onTimer;
    if (timerCounts) schedule_.Restart(clock_.Now(), schedule_.Interval());
    Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::CurrentID.section, setting::CurrentID.name, FormatNumber(operation.id));
        settings.SetValue(setting::History.section, setting::History.name, history.IDsText());
        settings.SetValue(setting::HistoryAt.section, setting::HistoryAt.name,
                          FormatNumber(static_cast<std::int32_t>(history.Place())));
        settings.SetValue(setting::MonitorPictures.section, setting::MonitorPictures.name, FormatIDList(result.shown));
        if (timerCounts) StoreNextChangeIn(settings);
    });
    history_ = std::move(history);
    monitorPictures_ = result.shown;
    currentID_ = operation.id;
    pictureChangedThisRun_ = true;
    TakeMorePictures(operation.id, result.moreTried);
    listener_->CurrentPictureChanged();
}

// Told once: every change would find the slideshow running again until the user turns it off.
void TWallpaperEngine::TellOfSystemSlideshow(TSystemSlideshow slideshow)
{
    if (slideshow != TSystemSlideshow::Runs || systemSlideshowTold_) return;
    systemSlideshowTold_ = true;
    listener_->SystemSlideshowRuns();
}

// A change ends with the list's selection on the current picture, also one that applied
// nothing: the user sees where the slideshow stands, not a row the change may have left.
// A picture applied by its row leaves the selection on that row.
void TWallpaperEngine::EndOperation()
{
    const TOperation operation = std::move(*operation_);
    operation_.reset();
    if (operation.deckUsed) SaveDeck();
    if (operation.kind == Kind::Change || operation.kind == Kind::Previous) SelectCurrentRow();
    // Last, as the countdown's store may fail.
    if (operation.timerHeld) SetTimerRunning(operation.restoreTimerOn, clock_.Now());
}

}  // namespace tapistro
