// Putting one picture of the collection on the desktop.
#include "engine/Collection.h"
#include "engine/Desktop.h"
#include "engine/EngineScopes.h"
#include "engine/Placement.h"
#include "storage/FileHelpers.h"
#include "storage/NumberText.h"

namespace tapistro {

bool TWallpaperEngine::ApplyWallpaper(std::int32_t id)
{
    return ApplyPicture(id, std::nullopt);
}

// `historyPlace`: the picture comes from going back or on through the history, which then
// moves there; otherwise it joins the history.
bool TWallpaperEngine::ApplyPicture(std::int32_t id, std::optional<std::size_t> historyPlace)
{
    // The list holds the path: the file is not read again for it.
    const std::ptrdiff_t row = RowOfID(files_, id);
    if (row < 0) return false;
    const std::u16string picturePath = files_[static_cast<std::size_t>(row)].FullPath;
    if (!HasFile(picturePath)) return false;

    TTimerRestore timerRestore(*this);
    SetTimerRunning(false, clock_.Now());

    // wallpaper.bmp is replaced only by a complete new one, so a picture that cannot be
    // decoded, or a write that fails, leaves the old wallpaper, the desktop values and
    // the current picture as they were.
    std::vector<std::int32_t> shown;
    const std::optional<TPlacement> placement = WriteWallpaperBitmap(id, picturePath, shown);
    if (!placement) return false;
    SetDesktopWallpaper(WallpaperPath(), *placement);

    TPictureHistory history = history_;
    if (historyPlace)
        history.MoveTo(*historyPlace);
    else
        history.Record(id);
    // The timer counts anew from this change; its next time is stored with it.
    const bool timerCounts = timerRestore.RestoresOn() || changingOnTimer_;
    if (timerCounts) schedule_.Restart(clock_.Now(), schedule_.Interval());
    Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::CurrentID.Section, setting::CurrentID.Name, FormatNumber(id));
        settings.SetValue(setting::History.Section, setting::History.Name, history.IDsText());
        settings.SetValue(setting::HistoryAt.Section, setting::HistoryAt.Name,
                          FormatNumber(static_cast<std::int32_t>(history.Place())));
        settings.SetValue(setting::MonitorPictures.Section, setting::MonitorPictures.Name, FormatIDList(shown));
        if (timerCounts)
            settings.SetValue(setting::NextChange.Section, setting::NextChange.Name, FormatClockTime(schedule_.Next()));
    });
    history_ = std::move(history);
    monitorPictures_ = std::move(shown);
    currentID_ = id;
    listener_.CurrentPictureChanged();
    return true;
}

}  // namespace tapistro
