// A main window stand-in: it keeps the controls' states and the change timer's, and
// records what the engine asked of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/EngineHost.h"

namespace tapistro::test {

// Setters put their argument in a public field and the getters hand the same field back, so a test
// can play the user by writing a field and see the engine's calls by reading one. Nothing here
// calls out or runs by itself: the timer is just an on/off state and an interval, and no tick
// comes from it. The two timer setters also work out whether a real countdown would have begun
// anew, which depends on the order in which they are called.
class FakeHost : public EngineHost {
public:
    std::u16string dataFolder;

    std::size_t rows = 0;
    // Empty until a row is selected, so that row 0 can be told from no selection.
    std::optional<std::size_t> selectedRow;
    int currentChanges = 0;
    // Counts switching on and off alike: one balanced pair adds 2 and leaves busy false.
    int busyCalls = 0;
    bool busy = false;

    bool timerOn = false;
    std::uint32_t interval = 60000;
    int timerStarts = 0;  // each time a countdown begins anew
    // Takes in every value set, even an unchanged one or one set while the timer is off, so it can
    // grow without timerStarts.
    std::vector<std::uint32_t> intervalsSet;

    int placement = 0;
    bool random = false;
    bool timerBox = false;
    std::u16string minutes = u"0";
    bool minutesEnabled = true;
    bool runBox = false;
    bool changeBox = false;
    bool changeBoxEnabled = true;
    bool changeLabelEnabled = true;
    std::optional<std::pair<std::int32_t, std::int32_t>> storedPosition;

    std::u16string DataFolderPath() const override { return dataFolder; }
    void SetFileListRows(std::size_t rowCount) override { rows = rowCount; }
    void SelectRow(std::size_t row) override { selectedRow = row; }
    void CurrentPictureChanged() override { ++currentChanges; }
    void SetBusyCursor(bool on) override
    {
        busy = on;
        ++busyCalls;
    }

    bool ChangeTimerEnabled() const override { return timerOn; }
    void SetChangeTimerEnabled(bool enabled) override
    {
        // Enabling a running timer starts no new countdown; the test needs the old timerOn, so it
        // comes before the assignment.
        if (enabled && !timerOn)
            ++timerStarts;
        timerOn = enabled;
    }
    void SetChangeTimerInterval(std::uint32_t milliseconds) override
    {
        intervalsSet.push_back(milliseconds);
        // With the timer on at 60000, setting 60000 again adds no start, while 1000 adds one. With
        // it off, the interval is just kept and the later enabling counts.
        if (timerOn && milliseconds != interval)
            ++timerStarts;
        interval = milliseconds;
    }

    int PlacementIndex() const override { return placement; }
    void SetPlacementIndex(int index) override { placement = index; }
    bool RandomChecked() const override { return random; }
    void SetRandomChecked(bool checked) override { random = checked; }
    bool ChangeOnTimerChecked() const override { return timerBox; }
    void SetChangeOnTimerChecked(bool checked) override { timerBox = checked; }
    std::u16string MinutesText() const override { return minutes; }
    void SetMinutesText(const std::u16string& text) override { minutes = text; }
    void SetMinutesEnabled(bool enabled) override { minutesEnabled = enabled; }
    bool RunOnStartupChecked() const override { return runBox; }
    void SetRunOnStartupChecked(bool checked) override { runBox = checked; }
    bool ChangeOnStartupChecked() const override { return changeBox; }
    void SetChangeOnStartupChecked(bool checked) override { changeBox = checked; }
    void SetChangeOnStartupEnabled(bool enabled) override { changeBoxEnabled = enabled; }
    void SetChangeOnStartupLabelEnabled(bool enabled) override { changeLabelEnabled = enabled; }
    // Kept as given, with no fitting to a screen.
    void PlaceWindow(std::int32_t storedX, std::int32_t storedY) override { storedPosition = {storedX, storedY}; }
};

}  // namespace tapistro::test
