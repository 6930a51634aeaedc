// The help menu, the list's menu and the tray icon with its menu.
#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "storage/FileHelpers.h"
#include "storage/PathParts.h"

namespace tapistro {

using namespace main_form;

namespace {

UINT TrackMenu(HMENU menu, HWND owner, POINT screenPoint, UINT alignment)
{
    return static_cast<UINT>(TrackPopupMenu(menu, alignment | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                            screenPoint.x, screenPoint.y, 0, owner, nullptr));
}

}  // namespace

// The help menu hangs down and to the left of the button's lower right corner.
void TMainForm::ShowHelpMenu()
{
    RECT window{};
    GetWindowRect(handle_, &window);
    const TMyButton& button = *buttons_[HelpBtn];
    const POINT corner{window.left + button.Left() + button.Width(), window.top + button.Top() + button.Height()};
    RunMenuCommand(TrackMenu(helpPopup_.Get(), handle_, corner, TPM_RIGHTALIGN));
}

void TMainForm::ShowFileListMenu(POINT screenPoint)
{
    // From the keyboard (Shift+F10, the menu key) the menu opens at the list's corner.
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        RECT list{};
        GetWindowRect(fileList_, &list);
        screenPoint = POINT{list.left, list.top};
    }
    RunMenuCommand(TrackMenu(fileListPopup_.Get(), handle_, screenPoint, TPM_LEFTALIGN));
}

// The window must be in front for the menu to close when the user clicks elsewhere.
void TMainForm::ShowTrayMenu()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    SetForegroundWindow(handle_);
    UpdateTrayMenu();
    const UINT command = TrackMenu(trayPopup_.Get(), handle_, cursor, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
    PostMessageW(handle_, WM_NULL, 0, 0);
    RunMenuCommand(command);
}

LRESULT TMainForm::TrayMessage(LPARAM mouseMessage)
{
    switch (LOWORD(mouseMessage)) {
    case WM_RBUTTONUP:
        ShowTrayMenu();
        break;
    case WM_LBUTTONDBLCLK:
        RunCommand(TWindowCommand::ShowFromTray);
        break;
    default:
        break;
    }
    return 0;
}

void TMainForm::RunMenuCommand(UINT command)
{
    RunCommand(CommandOfMenuItem(command));
}

// The pause item shows its state; the current picture's items need one that is listed.
void TMainForm::UpdateTrayMenu()
{
    CheckMenuItem(trayPopup_.Get(), idPauseChanges, engine_->Options().paused ? MF_CHECKED : MF_UNCHECKED);
    const UINT current = CurrentPicturePath().empty() ? MF_GRAYED : MF_ENABLED;
    for (UINT item : {idOpenCurrent, idShowCurrentInFolder, idRemoveCurrent})
        EnableMenuItem(trayPopup_.Get(), item, current);
}

void TMainForm::HideToTray()
{
    ShowWindow(handle_, SW_HIDE);
}

void TMainForm::ShowFromTray()
{
    ShowWindow(handle_, IsIconic(handle_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(handle_);
    BringWindowToTop(handle_);
}

void TMainForm::Quit()
{
    quitting_ = true;
    SendMessageW(handle_, WM_CLOSE, 0, 0);
}

std::u16string TMainForm::HelpFilePath() const
{
    const std::u16string folder = setup_.programFolder.empty() ? FolderOf(ProgramArgument(0)) : setup_.programFolder;
    return folder + u"\\Tapistro.chm";
}

// The help file beside the program, or the message that it is missing. What the shell
// makes of the request is not looked at.
void TMainForm::OpenHelp()
{
    const std::u16string helpFile = HelpFilePath();
    if (HasFile(helpFile)) {
        ShellExecuteW(handle_, L"open", reinterpret_cast<const wchar_t*>(helpFile.c_str()), nullptr, nullptr,
                      SW_SHOWNORMAL);
    } else if (secondaryWindows_) {
        secondaryWindows_->ShowInfo(TInfoMessage::HelpMissing);
    }
}

void TMainForm::ShowAbout()
{
    if (secondaryWindows_) secondaryWindows_->ShowAbout();
}

}  // namespace tapistro
