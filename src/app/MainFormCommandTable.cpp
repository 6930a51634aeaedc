// The main window's one table of commands: what each command does, and which menu item and
// which hotkey ask for which. A new command is a name in WindowCommands.h and a row here.
#include <iterator>
#include <utility>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "engine/settings/HotkeyText.h"

namespace tapistro {

using namespace main_form;

namespace {

struct TMenuCommand {
    UINT menuId;
    TWindowCommand command;
};
// "Next picture" is the tray's name of "Change wallpaper now".
constexpr TMenuCommand kMenuCommands[] = {
    {idShowFromTray, TWindowCommand::ShowFromTray},
    {idQuit, TWindowCommand::Quit},
    {idChangeNow, TWindowCommand::ChangeNow},
    {idSelectAll, TWindowCommand::SelectAll},
    {idOpenHelp, TWindowCommand::OpenHelp},
    {idShowAbout, TWindowCommand::ShowAbout},
    {idNextPicture, TWindowCommand::ChangeNow},
    {idPreviousPicture, TWindowCommand::ShowPrevious},
    {idPauseChanges, TWindowCommand::TogglePause},
    {idOpenCurrent, TWindowCommand::OpenCurrent},
    {idShowCurrentInFolder, TWindowCommand::ShowCurrentInFolder},
    {idRemoveCurrent, TWindowCommand::RemoveCurrent},
};

// One row per hotkey setting, in its order: a hotkey is known by its place there.
constexpr std::pair<THotkeyCommand, TWindowCommand> kHotkeyCommands[] = {
    {THotkeyCommand::Next, TWindowCommand::ChangeNow},
    {THotkeyCommand::Previous, TWindowCommand::ShowPrevious},
    {THotkeyCommand::Pause, TWindowCommand::TogglePause},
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

TWindowCommand CommandOfMenuItem(unsigned menuId)
{
    for (const TMenuCommand& row : kMenuCommands)
        if (row.menuId == menuId) return row.command;
    return TWindowCommand::None;
}

TWindowCommand CommandOfHotkey(std::size_t place)
{
    return place < std::size(kHotkeyCommands) ? kHotkeyCommands[place].second : TWindowCommand::None;
}

void TMainForm::RunCommand(TWindowCommand command)
{
    struct THandlerRow {
        TWindowCommand command;
        void (TMainForm::*handler)();
    };
    // In the order of TWindowCommand, so a command finds its row by its number.
    static constexpr THandlerRow kHandlers[] = {
        {TWindowCommand::None, nullptr},
        {TWindowCommand::ShowFromTray, &TMainForm::ShowFromTray},
        {TWindowCommand::HideToTray, &TMainForm::HideToTray},
        {TWindowCommand::Quit, &TMainForm::Quit},
        {TWindowCommand::QuitByKey, &TMainForm::QuitByKey},
        {TWindowCommand::ChangeNow, &TMainForm::ChangeNow},
        {TWindowCommand::ShowPrevious, &TMainForm::ShowPreviousPicture},
        {TWindowCommand::TogglePause, &TMainForm::TogglePause},
        {TWindowCommand::OpenCurrent, &TMainForm::OpenCurrentPicture},
        {TWindowCommand::ShowCurrentInFolder, &TMainForm::ShowCurrentPictureInFolder},
        {TWindowCommand::RemoveCurrent, &TMainForm::RemoveCurrentPicture},
        {TWindowCommand::RemoveSelected, &TMainForm::RemoveSelected},
        {TWindowCommand::SelectAll, &TMainForm::SelectAll},
        {TWindowCommand::OpenHelp, &TMainForm::OpenHelp},
        {TWindowCommand::ShowHelpMenu, &TMainForm::ShowHelpMenu},
        {TWindowCommand::ShowAbout, &TMainForm::ShowAbout},
        {TWindowCommand::AddFiles, &TMainForm::AddFiles},
        {TWindowCommand::AddFolder, &TMainForm::AddFolder},
    };
    static_assert(
        [] {
            if (std::size(kHandlers) != static_cast<std::size_t>(TWindowCommand::Count)) return false;
            for (std::size_t number = 0; number < std::size(kHandlers); ++number)
                if (kHandlers[number].command != static_cast<TWindowCommand>(number)) return false;
            return true;
        }(),
        "one handler per command, in the order of TWindowCommand");

    const auto number = static_cast<std::size_t>(command);
    if (number >= std::size(kHandlers) || !kHandlers[number].handler) return;
    (this->*kHandlers[number].handler)();
}

}  // namespace tapistro
