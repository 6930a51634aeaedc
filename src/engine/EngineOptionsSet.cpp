// The options as the user sets them. Each setter keeps the new state and shows it before
// it stores it, so a failed write leaves the program working with what the user chose.
#include "engine/Collection.h"
#include "engine/RunEntry.h"
#include "engine/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "storage/NumberText.h"

namespace tapistro {

void TWallpaperEngine::SetPlacement(TPlacement placement)
{
    options_.placement = placement;
    listener_.OptionChanged(TEngineOption::Placement);
    Settings().WriteNumber(setting::Pos, static_cast<std::int32_t>(placement));
}

void TWallpaperEngine::SetRandom(bool random)
{
    options_.random = random;
    listener_.OptionChanged(TEngineOption::Random);
    Settings().WriteFlag(setting::Random, random);
}

void TWallpaperEngine::SetPicturePerMonitor(bool picturePerMonitor)
{
    options_.picturePerMonitor = picturePerMonitor;
    listener_.OptionChanged(TEngineOption::PicturePerMonitor);
    Settings().WriteFlag(setting::PicturePerMonitor, picturePerMonitor);
}

void TWallpaperEngine::SetChangeOnTimer(bool changeOnTimer)
{
    options_.changeOnTimer = changeOnTimer;
    // An unchanged text leaves the countdown as it runs.
    const std::u16string minutesText = changeOnTimer ? u"30" : u"0";
    const bool newMinutes = options_.minutesText != minutesText;
    if (newMinutes) TakeMinutes(minutesText);
    listener_.OptionChanged(TEngineOption::ChangeOnTimer);
    if (newMinutes) listener_.OptionChanged(TEngineOption::Minutes);
    StoreChgTime(changeOnTimer ? 30 : 0);
}

void TWallpaperEngine::SetMinutes(const std::u16string& text)
{
    const std::int32_t minutes = TakeMinutes(text);
    listener_.OptionChanged(TEngineOption::Minutes);
    StoreChgTime(minutes);
}

std::int32_t TWallpaperEngine::TakeMinutes(const std::u16string& text)
{
    const TMinutesDecision decision = DecideMinutes(text);
    options_.minutesText = decision.TimerOn && decision.TextReplaced ? FormatNumber(decision.Minutes) : text;
    RunTimerEvery(decision.Minutes);
    return decision.Minutes;
}

void TWallpaperEngine::SetPaused(bool paused)
{
    options_.paused = paused;
    ArmTimer(clock_.Now());
    listener_.OptionChanged(TEngineOption::Paused);
    Settings().WriteFlag(setting::Paused, paused);
}

void TWallpaperEngine::SetRunOnStartup(bool runOnStartup)
{
    options_.runOnStartup = runOnStartup;
    // Off, the change box shows unticked; "ChgOnStartup" keeps its stored value.
    const bool changeBoxCleared = !runOnStartup && options_.changeOnStartup;
    if (changeBoxCleared) options_.changeOnStartup = false;
    listener_.OptionChanged(TEngineOption::RunOnStartup);
    if (changeBoxCleared) listener_.OptionChanged(TEngineOption::ChangeOnStartup);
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
    listener_.OptionChanged(TEngineOption::ChangeOnStartup);
    Settings().WriteFlag(setting::ChgOnStartup, changeOnStartup);
    if (options_.runOnStartup) WriteRunEntryFromOptions();
}

void TWallpaperEngine::WriteRunEntryFromOptions()
{
    WriteRunEntry(RunEntryCommand(programPath_, options_.changeOnStartup));
}

}  // namespace tapistro
