// What the wallpaper engine needs from the main window: its controls' states, the change
// timer, the list and the data folder. The main window implements it; tests implement it
// with a fake.
//
// The setters change the control only. They must not start the window's own handlers
// (a check box set by program raises no BN_CLICKED; the minutes box's EN_CHANGE from a
// text set by program must be ignored by the window): the engine runs the handlers
// itself wherever a change of state starts one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tapistro {

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // The folder of settings.ini and wallpaper.bmp (no trailing backslash).
    virtual std::u16string DataFolderPath() const = 0;

    // FileList: the number of rows changed to `rowCount` (the length of FFiles); set it and
    // repaint every row.
    virtual void SetFileListRows(std::size_t rowCount) = 0;
    // Clear the list's selection, scroll the row wholly into view, focus and select it
    // (the preview follows).
    virtual void SelectRow(std::size_t row) = 0;
    // The current picture changed: the list draws the new one's row bold.
    virtual void CurrentPictureChanged() = 0;
    // The hourglass during a folder scan.
    virtual void SetBusyCursor(bool busy) = 0;

    // The change timer. Switching it on after off, or a new interval while on, starts the interval
    // anew; setting the state it already has does nothing.
    virtual bool ChangeTimerEnabled() const = 0;
    virtual void SetChangeTimerEnabled(bool enabled) = 0;
    virtual void SetChangeTimerInterval(std::uint32_t milliseconds) = 0;

    // PlacementBox: the selected item index, -1 when none.
    virtual int PlacementIndex() const = 0;
    virtual void SetPlacementIndex(int index) = 0;

    // RandomBox.
    virtual bool RandomChecked() const = 0;
    virtual void SetRandomChecked(bool checked) = 0;

    // ChangeOnTimerBox and MinutesBox.
    virtual bool ChangeOnTimerChecked() const = 0;
    virtual void SetChangeOnTimerChecked(bool checked) = 0;
    virtual std::u16string MinutesText() const = 0;
    virtual void SetMinutesText(const std::u16string& text) = 0;
    virtual void SetMinutesEnabled(bool enabled) = 0;

    // RunOnStartupBox, and ChangeOnStartupBox with its label ChangeOnStartupLabel.
    virtual bool RunOnStartupChecked() const = 0;
    virtual void SetRunOnStartupChecked(bool checked) = 0;
    virtual bool ChangeOnStartupChecked() const = 0;
    virtual void SetChangeOnStartupChecked(bool checked) = 0;
    virtual void SetChangeOnStartupEnabled(bool enabled) = 0;       // the box only
    virtual void SetChangeOnStartupLabelEnabled(bool enabled) = 0;  // its label only

    // Place the window from the stored "X" and "Y" (-1 centres it on the work area).
    virtual void PlaceWindow(std::int32_t storedX, std::int32_t storedY) = 0;
};

}  // namespace tapistro
