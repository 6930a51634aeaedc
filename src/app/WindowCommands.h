// The main window's commands: each thing the user can ask of the window, whichever way it
// is asked (a menu item, a key, the tray icon, a hotkey, a button). The ways of asking name a
// command; what the command does is one row of TMainForm::RunCommand's table
// (MainFormCommandTable.cpp), so every way of asking does the same.
#pragma once

#include <cstddef>

namespace tapistro {

enum class TWindowCommand {
    None,
    ShowFromTray,
    HideToTray,
    Quit,
    // Alt+F4 closes as the system would (posted), since a control may have the key first.
    QuitByKey,
    ChangeNow,
    ShowPrevious,
    TogglePause,
    OpenCurrent,
    ShowCurrentInFolder,
    RemoveCurrent,
    RemoveSelected,
    SelectAll,
    OpenHelp,
    ShowHelpMenu,
    ShowAbout,
    AddFiles,
    AddFolder,
    Count  // not a command: how many there are
};

// The command of a menu item of the window's menus; None for any other id.
TWindowCommand CommandOfMenuItem(unsigned menuId);
// The command of the hotkey at `place` in kHotkeySettings (engine/HotkeyText.h); None past
// the last.
TWindowCommand CommandOfHotkey(std::size_t place);

}  // namespace tapistro
