// Choosing the next picture, the change timer and the options that drive it.
#include <optional>

#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/NextPicture.h"
#include "engine/SettingsFile.h"
#include "storage/NumberText.h"

namespace tapistro {

// A picture that cannot be applied (gone, damaged) is passed over in silence, so one bad
// file never stops the slideshow; the change gives up only when none can be applied.
void TWallpaperEngine::ChangeWallpaper()
{
    TChangeOrder order(files_, currentID_, options_.random, random_);
    for (std::optional<std::int32_t> next = order.Next(); next; next = order.Next()) {
        if (ApplyWallpaper(*next)) {
            SelectCurrentRow();
            return;
        }
    }
}

void TWallpaperEngine::SelectCurrentRow()
{
    const std::ptrdiff_t row = RowOfID(files_, currentID_);
    if (row >= 0) listener_.SelectRow(static_cast<std::size_t>(row));
}

void TWallpaperEngine::ChangeTimerTick()
{
    // The next interval counts from the end of the change, also after a failed one.
    TTimerRestore switchOnAfterwards(*this, true);
    SetTimerRunning(false);
    ChangeWallpaper();
}

void TWallpaperEngine::SetTimerRunning(bool running)
{
    if (running == timerOn_) return;
    timerOn_ = running;
    if (running) {
        timer_.Start(timerInterval_);
    } else {
        timer_.Stop();
    }
}

void TWallpaperEngine::SetChangeOnTimer(bool changeOnTimer)
{
    options_.changeOnTimer = changeOnTimer;
    const std::u16string minutesText = changeOnTimer ? u"30" : u"0";
    if (options_.minutesText != minutesText) {
        SetMinutes(minutesText);
    } else {
        listener_.OptionsChanged();
    }
    StoreChgTime(changeOnTimer ? 30 : 0);
}

void TWallpaperEngine::SetMinutes(const std::u16string& text)
{
    SetTimerRunning(false);
    const TMinutesDecision decision = DecideMinutes(text);
    options_.minutesText = decision.TimerOn && decision.ReplaceText ? FormatNumber(decision.Minutes) : text;
    if (decision.TimerOn) {
        timerInterval_ = static_cast<std::uint32_t>(decision.Minutes) * kMillisecondsPerMinute;
        SetTimerRunning(true);
    }
    listener_.OptionsChanged();
    StoreChgTime(decision.TimerOn ? decision.Minutes : 0);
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

void TWallpaperEngine::StoreChgTime(std::int32_t minutes)
{
    Settings().WriteNumber(setting::ChgTime, minutes);
}

}  // namespace tapistro
