// The main window's stand-ins: a listener that records what the engine told it and what
// the controls would show, a change timer that only counts, and a clock.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/work/EngineClock.h"
#include "engine/EngineListener.h"
#include "engine/model/EngineOptions.h"

namespace tapistro {
class TWallpaperEngine;
}

namespace tapistro::test {

class TFakeListener : public TEngineListener {
public:
    const TWallpaperEngine* engine = nullptr;  // for the rows and options shown

    std::optional<std::size_t> rows;  // the row count the list last showed
    std::optional<std::size_t> selectedRow;
    int currentChanges = 0;
    int busyCalls = 0;
    bool busy = false;
    std::optional<TEngineOptions> shown;  // the options the controls last showed
    std::vector<std::size_t> shownRows;   // the row count of each list shown, in order
    int firstLists = 0;
    int currentChangesAtFirstList = -1;  // the new current pictures before the first list came
    int watchChanges = 0;
    std::vector<std::u16string> previews;  // the path of each preview handed over, in order
    std::thread::id previewThread;         // the thread the last was handed over on
    std::vector<TEngineOption> told;       // every option told of, in order
    int systemSlideshowTold = 0;
    std::vector<std::exception_ptr> writeFailures;  // of settings.ini behind the thread

    void ListChanged() override;
    void SelectRow(std::size_t row) override { selectedRow = row; }
    void CurrentPictureChanged() override { ++currentChanges; }
    void OptionChanged(TEngineOption which) override;
    void BusyChanged(bool on) override
    {
        busy = on;
        ++busyCalls;
    }
    void FirstListCame() override
    {
        if (++firstLists == 1) currentChangesAtFirstList = currentChanges;
    }
    void WatchedFoldersChanged() override { ++watchChanges; }
    void PreviewReady(TPreviewResult&& preview) override;
    void SystemSlideshowRuns() override { ++systemSlideshowTold; }
    void SettingsNotWritten(const std::exception_ptr& failure) override { writeFailures.push_back(failure); }
};

class TFakeTimer : public TChangeTimer {
public:
    bool running = false;
    std::uint32_t interval = 0;
    int starts = 0;                        // each time a countdown begins anew
    std::vector<std::uint32_t> intervals;  // of every start, in order

    void Start(std::uint32_t milliseconds) override
    {
        running = true;
        interval = milliseconds;
        ++starts;
        intervals.push_back(milliseconds);
    }
    void Stop() override { running = false; }
};

// A clock that moves only when told, and the system's states by hand.
class TFakeClock : public TEngineClock {
public:
    std::int64_t now = 1'800'000'000;  // 2027-01-15T08:00:00Z
    bool fullScreen = false;           // or presentation mode
    bool batterySaver = false;

    std::int64_t Now() const override { return now; }
    bool ChangesMustWait(bool onBatterySaverToo) const override
    {
        return fullScreen || (onBatterySaverToo && batterySaver);
    }
};

}  // namespace tapistro::test
