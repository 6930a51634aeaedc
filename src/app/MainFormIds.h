// Identifiers shared by the main window's source files.
#pragma once

#include <windows.h>

namespace tapistro::main_form {

inline constexpr wchar_t kWindowClass[] = L"TMainForm";
inline constexpr UINT kTrayMessage = WM_APP + 1;
inline constexpr UINT kChangeAtStartMessage = WM_APP + 2;
inline constexpr UINT_PTR kChgTimerId = 1;
// While an error box holds back a change, how often the window looks whether it closed.
inline constexpr UINT_PTR kWaitingChangeTimerId = 2;
inline constexpr UINT kWaitingChangeMilliseconds = 500;

// Child controls.
enum ControlId : int {
    idFileList = 100,
    idCheckRandom,
    idCheckRunOnStartup,
    idCheckChgOnStartup,
    idCheckChgOnTimer,
    idEditMinutes,
    idEditPos,
};

// Menu items, named as the menus name them.
enum MenuId : UINT {
    n0000 = 200,
    n0001,
    n0002,
    n0100,
    n0200,
    n0201,
};

}  // namespace tapistro::main_form
