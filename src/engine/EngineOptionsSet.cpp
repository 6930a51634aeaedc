// The options as the user sets them. Each setter keeps the new state and shows it before
// it stores it, so a failed write leaves the program working with what the user chose.
#include "engine/Collection.h"
#include "engine/RunEntry.h"
#include "engine/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "storage/NumberText.h"

namespace tapistro {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;

}  // namespace

void TWallpaperEngine::SetPlacement(TPlacement placement)
{
    options_.placement = placement;
    listener_.OptionsChanged();
    Settings().WriteNumber(setting::Pos, static_cast<std::int32_t>(placement));
}

void TWallpaperEngine::SetRandom(bool random)
{
    options_.random = random;
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::Random, random);
}

void TWallpaperEngine::SetPicturePerMonitor(bool picturePerMonitor)
{
    options_.picturePerMonitor = picturePerMonitor;
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::PicturePerMonitor, picturePerMonitor);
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
    if (decision.TimerOn) schedule_.Restart(now, decision.Minutes * kSecondsPerMinute);
    // While a picture is drawn the timer is off; the new choice is its state afterwards.
    if (operation_ && operation_->timerHeld)
        operation_->restoreTimerOn = decision.TimerOn;
    else if (decision.TimerOn)
        SetTimerRunning(true, now);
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

void TWallpaperEngine::SetRunOnStartup(bool runOnStartup)
{
    options_.runOnStartup = runOnStartup;
    // Off, the change box shows unticked; "ChgOnStartup" keeps its stored value.
    if (!runOnStartup) options_.changeOnStartup = false;
    listener_.OptionsChanged();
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
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::ChgOnStartup, changeOnStartup);
    if (options_.runOnStartup) WriteRunEntryFromOptions();
}

void TWallpaperEngine::WriteRunEntryFromOptions()
{
    WriteRunEntry(RunEntryCommand(programPath_, options_.changeOnStartup));
}

}  // namespace tapistro
