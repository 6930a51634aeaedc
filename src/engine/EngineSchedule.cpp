// Choosing the next picture, the change timer and the options that drive it.
#include <optional>

#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/NextPicture.h"
#include "engine/SettingsFile.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"

namespace tapistro {

// A picture that cannot be applied (gone, damaged) is passed over in silence, so one bad
// file never stops the slideshow; the change gives up only when none can be applied.
void TWallpaperEngine::ChangeWallpaper()
{
    TChangeOrder order(FFiles, FCurrentID, host_.RandomChecked(), random_);
    for (std::optional<std::int32_t> next = order.Next(); next; next = order.Next()) {
        if (ApplyWallpaper(*next)) {
            SelectCurrentRow();
            return;
        }
    }
}

void TWallpaperEngine::SelectCurrentRow()
{
    const std::ptrdiff_t row = RowOfID(FFiles, FCurrentID);
    if (row >= 0)
        host_.SelectRow(static_cast<std::size_t>(row));
}

void TWallpaperEngine::ChangeTimerTick()
{
    // The next interval counts from the end of the change, also after a failed one.
    TTimerRestore switchOnAfterwards(host_, true);
    host_.SetChangeTimerEnabled(false);
    ChangeWallpaper();
}

void TWallpaperEngine::ChangeOnTimerChanged()
{
    if (FLoading)
        return;
    const bool checked = host_.ChangeOnTimerChecked();
    const std::int32_t minutes = checked ? 30 : 0;
    host_.SetMinutesEnabled(checked);
    SetMinutesTextByProgram(checked ? u"30" : u"0");
    StoreChgTime(minutes);
}

void TWallpaperEngine::MinutesChanged()
{
    if (FLoading)
        return;
    host_.SetChangeTimerEnabled(false);
    const TMinutesDecision decision = DecideMinutes(host_.MinutesText());
    if (!decision.TimerOn) {
        StoreChgTime(0);
        return;
    }
    if (decision.ReplaceText) {
        TLoadingScope quiet(FLoading);
        host_.SetMinutesText(FormatNumber(decision.Minutes));
    }
    host_.SetChangeTimerInterval(static_cast<std::uint32_t>(decision.Minutes) * kMillisecondsPerMinute);
    host_.SetChangeTimerEnabled(true);
    StoreChgTime(decision.Minutes);
}

void TWallpaperEngine::RandomChanged()
{
    if (FLoading)
        return;
    Settings().WriteFlag(setting::Random, host_.RandomChecked());
}

void TWallpaperEngine::SetTimerCheckedByProgram(bool checked)
{
    if (host_.ChangeOnTimerChecked() == checked)
        return;
    host_.SetChangeOnTimerChecked(checked);
    ChangeOnTimerChanged();
}

void TWallpaperEngine::SetMinutesTextByProgram(const std::u16string& text)
{
    if (host_.MinutesText() == text)
        return;
    host_.SetMinutesText(text);
    MinutesChanged();
}

void TWallpaperEngine::StoreChgTime(std::int32_t minutes)
{
    try {
        Settings().WriteNumber(setting::ChgTime, minutes);
    } catch (const EWideError&) {
        if (!deferWriteFailures_)
            throw;
        if (!loadWriteFailure_)
            loadWriteFailure_ = std::current_exception();
    }
}

}  // namespace tapistro
