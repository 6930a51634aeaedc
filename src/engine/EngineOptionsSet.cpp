// The options as the user sets them. Each setter keeps the new state and shows it before
// it stores it, so a failed write leaves the program working with what the user chose.
#include <stdexcept>

#include "engine/model/Collection.h"
#include "engine/model/FlagOptions.h"
#include "engine/settings/RunEntry.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"

namespace tapistro {

void TWallpaperEngine::SetPlacement(TPlacement placement)
{
    options_.placement = placement;
    listener_->OptionChanged(TEngineOption::Placement);
    Settings().WriteNumber(setting::Pos, static_cast<std::int32_t>(placement));
}

void TWallpaperEngine::SetFlag(TEngineOption option, bool on)
{
    const TFlagOption* row = FindFlagOption(option);
    if (row == nullptr) throw std::invalid_argument("not an on/off option");
    options_.*(row->field) = on;
    listener_->OptionChanged(option);
    FollowOption(option);
    Settings().WriteFlag(*row->key, on);
}

TOptionContext TWallpaperEngine::OptionContext() const
{
    return {options_.placement, lockScreen_->Available()};
}

bool TWallpaperEngine::InEffect(TEngineOption option) const
{
    return FlagInEffect(options_, option, OptionContext());
}

// Matching shapes starts reading the headers of the listed pictures at once; the other
// options act from the next change on.
void TWallpaperEngine::FollowOption(TEngineOption option)
{
    if (option == TEngineOption::MatchShapes) ReadUnknownShapes();
}

void TWallpaperEngine::SetChangeOnTimer(bool changeOnTimer)
{
    options_.changeOnTimer = changeOnTimer;
    // Ticked the timer runs every 30 minutes, unticked not at all; the same number leaves
    // the countdown as it runs.
    const std::int32_t minutes = changeOnTimer ? 30 : 0;
    const bool newMinutes = options_.minutes != minutes;
    if (newMinutes) {
        options_.minutes = minutes;
        RunTimerEvery(minutes);
    }
    listener_->OptionChanged(TEngineOption::ChangeOnTimer);
    if (newMinutes) listener_->OptionChanged(TEngineOption::Minutes);
    StoreChgTime(minutes);
}

void TWallpaperEngine::SetMinutes(std::int32_t minutes)
{
    options_.minutes = TimerMinutes(minutes);
    RunTimerEvery(options_.minutes);
    listener_->OptionChanged(TEngineOption::Minutes);
    StoreChgTime(options_.minutes);
}

void TWallpaperEngine::SetPaused(bool paused)
{
    options_.paused = paused;
    ArmTimer(clock_.Now());
    listener_->OptionChanged(TEngineOption::Paused);
    Settings().WriteFlag(setting::Paused, paused);
}

void TWallpaperEngine::SetRunOnStartup(bool runOnStartup)
{
    options_.runOnStartup = runOnStartup;
    // Off, the change box shows unticked; "ChgOnStartup" keeps its stored value.
    const bool changeBoxCleared = !runOnStartup && options_.changeOnStartup;
    if (changeBoxCleared) options_.changeOnStartup = false;
    listener_->OptionChanged(TEngineOption::RunOnStartup);
    if (changeBoxCleared) listener_->OptionChanged(TEngineOption::ChangeOnStartup);
    Settings().WriteFlag(setting::RunOnStartup, runOnStartup);
    if (runOnStartup) {
        WriteRunEntryFromOptions();
    } else {
        DeleteRunEntry();
    }
}

void TWallpaperEngine::SetChangeOnStartup(bool changeOnStartup)
{
    options_.changeOnStartup = changeOnStartup;
    listener_->OptionChanged(TEngineOption::ChangeOnStartup);
    Settings().WriteFlag(setting::ChgOnStartup, changeOnStartup);
    if (options_.runOnStartup) WriteRunEntryFromOptions();
}

void TWallpaperEngine::WriteRunEntryFromOptions()
{
    WriteRunEntry(RunEntryCommand(programPath_, options_.changeOnStartup));
}

}  // namespace tapistro
