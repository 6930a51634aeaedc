// Choosing the next picture, the history, the change timer and the options that drive it.
#include <algorithm>
#include <optional>

#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/NextPicture.h"
#include "engine/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/NumberText.h"

namespace tapistro {

namespace {

// While a full-screen program runs (or the rest), a due change looks again this often.
constexpr std::uint32_t kWaitingChangeMilliseconds = 30000;
constexpr std::int64_t kSecondsPerMinute = 60;

}  // namespace

// A picture that cannot be applied (gone, damaged) is passed over in silence, so one bad
// file never stops the slideshow; the change gives up only when none can be applied.
void TWallpaperEngine::ChangeWallpaper()
{
    if (StepThroughHistory(false)) return;
    TChangeOrder order(files_, LastShownID(), options_.random ? &deck_ : nullptr, random_);
    for (std::optional<std::int32_t> next = order.Next(); next; next = order.Next()) {
        if (ApplyPicture(*next, std::nullopt)) {
            SelectCurrentRow();
            break;
        }
    }
    if (options_.random) SaveDeck();
}

bool TWallpaperEngine::ShowPreviousPicture()
{
    return StepThroughHistory(true);
}

// Pictures no longer listed or whose file is gone are passed over; one that cannot be
// applied (damaged) is passed over too, further on in the same direction.
bool TWallpaperEngine::StepThroughHistory(bool back)
{
    const auto usable = [&](std::int32_t id) {
        const std::ptrdiff_t row = RowOfID(files_, id);
        return row >= 0 && HasFile(files_[static_cast<std::size_t>(row)].FullPath);
    };
    TPictureHistory trial = history_;
    for (;;) {
        const std::optional<std::size_t> place = back ? trial.Back(usable) : trial.Forward(usable);
        if (!place) return false;
        if (ApplyPicture(trial.At(*place), place)) {
            SelectCurrentRow();
            return true;
        }
        trial.MoveTo(*place);
    }
}

void TWallpaperEngine::SelectCurrentRow()
{
    if (const std::optional<std::size_t> row = CurrentRow()) listener_.SelectRow(*row);
}

void TWallpaperEngine::ChangeTimerTick()
{
    if (!timerOn_ || options_.paused) return;  // a tick sent before the timer stopped
    const std::int64_t now = clock_.Now();
    if (!schedule_.Due(now)) {
        ArmTimer(now);  // early, or the clock went back
        return;
    }
    if (clock_.ChangesMustWait(options_.waitOnBatterySaver)) {
        timer_.Start(kWaitingChangeMilliseconds);
        return;
    }
    // The next interval counts from the end of the change, also after a failed one.
    TTimerRestore switchOnAfterwards(*this, true);
    TTimerChangeScope changing(changingOnTimer_);
    SetTimerRunning(false, now);
    ChangeWallpaper();
}

void TWallpaperEngine::Resumed()
{
    if (!timerOn_ || options_.paused) return;
    if (schedule_.Due(clock_.Now()))
        ChangeTimerTick();
    else
        ArmTimer(clock_.Now());
}

void TWallpaperEngine::SetTimerRunning(bool running, std::int64_t now)
{
    if (running == timerOn_) return;
    timerOn_ = running;
    if (running)
        StartCountdown(now);
    else
        timer_.Stop();
}

void TWallpaperEngine::StartCountdown(std::int64_t now)
{
    schedule_.Restart(now, schedule_.Interval());
    ArmTimer(now);
}

void TWallpaperEngine::ArmTimer(std::int64_t now)
{
    if (!timerOn_ || options_.paused) {
        timer_.Stop();
        return;
    }
    const std::int64_t seconds = std::max<std::int64_t>(schedule_.SecondsToWait(now), 1);
    timer_.Start(static_cast<std::uint32_t>(seconds * 1000));
}

void TWallpaperEngine::SetChangeOnTimer(bool changeOnTimer)
{
    options_.changeOnTimer = changeOnTimer;
    // "30" and "0" decide to what they say, so a new text stores ChgTime through SetMinutes,
    // and only an unchanged one is stored here.
    const std::u16string minutesText = changeOnTimer ? u"30" : u"0";
    if (options_.minutesText != minutesText) {
        SetMinutes(minutesText);
        return;
    }
    listener_.OptionsChanged();
    StoreChgTime(changeOnTimer ? 30 : 0);
}

void TWallpaperEngine::SetMinutes(const std::u16string& text)
{
    const std::int64_t now = clock_.Now();
    SetTimerRunning(false, now);
    const TMinutesDecision decision = DecideMinutes(text);
    options_.minutesText = decision.TimerOn && decision.TextReplaced ? FormatNumber(decision.Minutes) : text;
    if (decision.TimerOn) {
        schedule_.Restart(now, decision.Minutes * kSecondsPerMinute);
        SetTimerRunning(true, now);
    }
    listener_.OptionsChanged();
    StoreChgTime(decision.TimerOn ? decision.Minutes : 0);
}

void TWallpaperEngine::SetPaused(bool paused)
{
    options_.paused = paused;
    ArmTimer(clock_.Now());
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::Paused, paused);
}

void TWallpaperEngine::SetRandom(bool random)
{
    options_.random = random;
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::Random, random);
}

void TWallpaperEngine::SetPlacement(int placementItem)
{
    options_.placementItem = placementItem;
    listener_.OptionsChanged();
    Settings().WriteNumber(setting::Pos, placementItem);
}

// With the timer on, its next time goes with it.
void TWallpaperEngine::StoreChgTime(std::int32_t minutes)
{
    Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::ChgTime.Section, setting::ChgTime.Name, FormatNumber(minutes));
        if (timerOn_)
            settings.SetValue(setting::NextChange.Section, setting::NextChange.Name, FormatClockTime(schedule_.Next()));
    });
}

}  // namespace tapistro
