// The change timer: its countdown, and ChgTime and NextChange as it stores them.
#include <algorithm>
#include <optional>

#include "engine/model/Collection.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "storage/FileHelpers.h"
#include "storage/NumberText.h"

namespace tapistro {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

}  // namespace

void TWallpaperEngine::SelectCurrentRow()
{
    if (const std::optional<std::size_t> row = CurrentRow()) listener_->SelectRow(*row);
}

void TWallpaperEngine::SetTimerRunning(bool running, std::int64_t now)
{
    if (running == timerOn_) return;
    timerOn_ = running;
    if (running)
        StartCountdown(now);
    else
        timer_->Stop();
}

void TWallpaperEngine::StartCountdown(std::int64_t now)
{
    const std::int64_t before = schedule_.Next();
    schedule_.Restart(now, schedule_.Interval());
    ArmTimer(now);
    StoreMovedNextChange(before);
}

// A clock moved back restarts the interval here too.
void TWallpaperEngine::ArmTimer(std::int64_t now)
{
    if (!timerOn_ || options_.paused) {
        timer_->Stop();
        return;
    }
    const std::int64_t before = schedule_.Next();
    const std::int64_t seconds = std::max<std::int64_t>(schedule_.SecondsToWait(now), 1);
    timer_->Start(static_cast<std::uint32_t>(seconds * 1000));
    StoreMovedNextChange(before);
}

// Every restart of the countdown reaches the file, a change that applied nothing too:
// a start goes on from the stored time, and a time left behind would change at once.
// The load stores the time itself, once it knows whether the stored one is gone on from.
void TWallpaperEngine::StoreMovedNextChange(std::int64_t before)
{
    if (schedule_.Next() == before || keepStoredNextChange_) return;
    Settings().Update([&](TIniDocument& settings) { StoreNextChangeIn(settings); });
}

void TWallpaperEngine::RunTimerEvery(std::int32_t minutes)
{
    const std::int64_t now = clock_.Now();
    SetTimerRunning(false, now);
    if (minutes > 0) schedule_.Restart(now, minutes * kSecondsPerMinute);
    // While a picture is drawn the timer is off; the new choice is its state afterwards.
    if (operation_ && operation_->timerHeld)
        operation_->restoreTimerOn = minutes > 0;
    else if (minutes > 0)
        SetTimerRunning(true, now);
}

// At start the countdown goes on from the stored time, and the file keeps that time as it
// is: a computer restarted more often than the interval still gets its change at that
// time, and a time passed meanwhile gives one change. Without a time to go on from (none,
// unreadable, or more than one interval ahead: the clock went back) the countdown the
// timer was switched on with counts from now, and its time is stored.
void TWallpaperEngine::ContinueCountdown(std::optional<std::int64_t> storedNext)
{
    if (storedNext) {
        const std::int64_t now = clock_.Now();
        schedule_.Continue(now, schedule_.Interval(), storedNext);
        ArmTimer(now);
    }
    if (schedule_.Next() != storedNext) Settings().Update([&](TIniDocument& settings) { StoreNextChangeIn(settings); });
}

// With the timer on, its next time goes with it (but for the load's own steps).
void TWallpaperEngine::StoreChgTime(std::int32_t minutes)
{
    Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::ChgTime.section, setting::ChgTime.name, FormatNumber(minutes));
        if (timerOn_ && !keepStoredNextChange_) StoreNextChangeIn(settings);
    });
}

void TWallpaperEngine::StoreNextChangeIn(TIniDocument& settings) const
{
    settings.SetValue(setting::NextChange.section, setting::NextChange.name, FormatClockTime(schedule_.Next()));
}

}  // namespace tapistro
