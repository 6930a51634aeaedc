// What the wallpaper engine tells the window, and the timer it drives. The main window
// implements both; the engine's tests implement them with fakes, so the schedule and the
// options run without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/model/EngineOptions.h"

namespace tapistro {

struct TPreviewResult;  // engine/PreviewLoader.h

class TEngineListener {
public:
    virtual ~TEngineListener() = default;

    // The picture list has new rows: the list shows the engine's Files() anew.
    virtual void ListChanged() = 0;
    // Clear the list's selection, scroll the row wholly into view, focus and select it
    // (the preview follows).
    virtual void SelectRow(std::size_t row) = 0;
    // The current picture changed: the list draws the new one's row bold.
    virtual void CurrentPictureChanged() = 0;
    // An option changed: its controls show it from the engine's Options(). Told of by the
    // engine's own operations too, so a box the user ticked may have been changed back.
    virtual void OptionChanged(TEngineOption which) = 0;
    // An add is being taken into the list on the window's thread (the hourglass), or has
    // been.
    virtual void BusyChanged(bool busy) = 0;
    // The first list has come, its current row selected; the applies held until then
    // begin right after (the window posts its change at start here). Once per engine.
    virtual void FirstListCame() {}
    // An add may have remembered a folder: the window watches WatchedFolders() anew.
    virtual void WatchedFoldersChanged() {}
    // The newest preview asked for (TWallpaperEngine::ShowPreview) has come: its picture,
    // or why there is none.
    virtual void PreviewReady(TPreviewResult&& /*preview*/) {}
    // Windows' own slideshow runs and replaces the program's pictures on its own schedule:
    // the window tells the user where to turn it off. Once per engine.
    virtual void SystemSlideshowRuns() {}
    // A write of settings.ini made behind the thread failed: the window reports it. The
    // list is built again from the file meanwhile.
    virtual void SettingsNotWritten(const std::exception_ptr& failure) = 0;
};

// The change timer. The engine keeps whether it runs and its interval; the timer only
// counts. Start begins the count anew, also when it was running.
class TChangeTimer {
public:
    virtual ~TChangeTimer() = default;
    virtual void Start(std::uint32_t milliseconds) = 0;
    virtual void Stop() = 0;
};

}  // namespace tapistro
