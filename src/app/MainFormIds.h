// Identifiers shared by the main window's source files.
#pragma once

#include <windows.h>

namespace tapistro::main_form {

inline constexpr wchar_t kWindowClass[] = L"TMainForm";
inline constexpr UINT kTrayMessage = WM_APP + 1;
inline constexpr UINT_PTR kChangeTimerId = 1;
// While an error box holds back a change, how often the window looks whether it closed.
inline constexpr UINT_PTR kWaitingChangeTimerId = 2;
inline constexpr UINT kWaitingChangeMilliseconds = 500;
// The monitors are drawn again once their changes have settled for this long: one
// rearrangement brings several messages.
inline constexpr UINT_PTR kDisplaySettleTimerId = 3;
inline constexpr UINT kDisplaySettleMilliseconds = 1500;
// A changed watched folder is looked through once its changes have been quiet this long.

// Child controls.
enum TControlId : int {
    idFileList = 100,
    idRunOnStartupBox,
    idChangeOnStartupBox,
    idChangeOnTimerBox,
    idMinutesBox,
    idPlacementBox,
    // The on/off options' boxes: this plus their row of app/OptionBoxes.h.
    idFirstOptionBox = 120,
};

// Menu items, named after their commands.
enum TMenuId : UINT {
    idShowFromTray = 200,
    idQuit,
    idChangeNow,
    idSelectAll,
    idOpenHelp,
    idShowAbout,
    idNextPicture,
    idPreviousPicture,
    idPauseChanges,
    idOpenCurrent,
    idShowCurrentInFolder,
    idRemoveCurrent,
};

// The global hotkeys' ids: this plus the command's place in kHotkeySettings.
inline constexpr int kHotkeyIdBase = 1;

}  // namespace tapistro::main_form
