// The main window's one table of commands: what each command does, and which menu item and
// which hotkey ask for which. A new command is a name in WindowCommands.h and a row here.
#include <iterator>
#include <utility>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "engine/HotkeyText.h"

namespace tapistro {

using namespace main_form;

namespace {

struct TMenuCommand {
    UINT menuId;
    WindowCommand command;
};
// "Next picture" is the tray's name of "Change wallpaper now".
constexpr TMenuCommand kMenuCommands[] = {
    {idShowFromTray, WindowCommand::ShowFromTray},
    {idQuit, WindowCommand::Quit},
    {idChangeNow, WindowCommand::ChangeNow},
    {idSelectAll, WindowCommand::SelectAll},
    {idOpenHelp, WindowCommand::OpenHelp},
    {idShowAbout, WindowCommand::ShowAbout},
    {idNextPicture, WindowCommand::ChangeNow},
    {idPreviousPicture, WindowCommand::ShowPrevious},
    {idPauseChanges, WindowCommand::TogglePause},
    {idOpenCurrent, WindowCommand::OpenCurrent},
    {idShowCurrentInFolder, WindowCommand::ShowCurrentInFolder},
    {idRemoveCurrent, WindowCommand::RemoveCurrent},
};

// One row per hotkey setting, in its order: a hotkey is known by its place there.
constexpr std::pair<THotkeyCommand, WindowCommand> kHotkeyCommands[] = {
    {THotkeyCommand::Next, WindowCommand::ChangeNow},
    {THotkeyCommand::Previous, WindowCommand::ShowPrevious},
    {THotkeyCommand::Pause, WindowCommand::TogglePause},
};
static_assert(
    [] {
        if (std::size(kHotkeyCommands) != std::size(kHotkeySettings)) return false;
        for (std::size_t place = 0; place < std::size(kHotkeyCommands); ++place)
            if (kHotkeyCommands[place].first != kHotkeySettings[place].command) return false;
        return true;
    }(),
    "one command per hotkey setting, in the settings' order");

}  // namespace

WindowCommand CommandOfMenuItem(unsigned menuId)
{
    for (const TMenuCommand& row : kMenuCommands)
        if (row.menuId == menuId) return row.command;
    return WindowCommand::None;
}

WindowCommand CommandOfHotkey(std::size_t place)
{
    return place < std::size(kHotkeyCommands) ? kHotkeyCommands[place].second : WindowCommand::None;
}

void TMainForm::RunCommand(WindowCommand command)
{
    struct THandlerRow {
        WindowCommand command;
        void (TMainForm::*handler)();
    };
    // In the order of WindowCommand, so a command finds its row by its number.
    static constexpr THandlerRow kHandlers[] = {
        {WindowCommand::None, nullptr},
        {WindowCommand::ShowFromTray, &TMainForm::ShowFromTray},
        {WindowCommand::HideToTray, &TMainForm::HideToTray},
        {WindowCommand::Quit, &TMainForm::Quit},
        {WindowCommand::QuitByKey, &TMainForm::QuitByKey},
        {WindowCommand::ChangeNow, &TMainForm::ChangeNow},
        {WindowCommand::ShowPrevious, &TMainForm::ShowPreviousPicture},
        {WindowCommand::TogglePause, &TMainForm::TogglePause},
        {WindowCommand::OpenCurrent, &TMainForm::OpenCurrentPicture},
        {WindowCommand::ShowCurrentInFolder, &TMainForm::ShowCurrentPictureInFolder},
        {WindowCommand::RemoveCurrent, &TMainForm::RemoveCurrentPicture},
        {WindowCommand::RemoveSelected, &TMainForm::RemoveSelected},
        {WindowCommand::SelectAll, &TMainForm::SelectAll},
        {WindowCommand::OpenHelp, &TMainForm::OpenHelp},
        {WindowCommand::ShowHelpMenu, &TMainForm::ShowHelpMenu},
        {WindowCommand::ShowAbout, &TMainForm::ShowAbout},
        {WindowCommand::AddFiles, &TMainForm::AddFiles},
        {WindowCommand::AddFolder, &TMainForm::AddFolder},
    };
    static_assert(
        [] {
            if (std::size(kHandlers) != static_cast<std::size_t>(WindowCommand::Count)) return false;
            for (std::size_t number = 0; number < std::size(kHandlers); ++number)
                if (kHandlers[number].command != static_cast<WindowCommand>(number)) return false;
            return true;
        }(),
        "one handler per command, in the order of WindowCommand");

    const auto number = static_cast<std::size_t>(command);
    if (number >= std::size(kHandlers) || !kHandlers[number].handler) return;
    (this->*kHandlers[number].handler)();
}

}  // namespace tapistro
