// The help menu, the list's menu and the tray icon with its menu.
#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "storage/FileHelpers.h"
#include "storage/PathParts.h"

namespace tapistro {

using namespace main_form;

namespace {

UINT TrackMenu(HMENU menu, HWND owner, POINT screenPoint, UINT alignment) {
    return static_cast<UINT>(TrackPopupMenu(menu, alignment | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                            screenPoint.x, screenPoint.y, 0, owner, nullptr));
}

}  // namespace

// The help menu hangs down and to the left of the button's lower right corner.
void TMainForm::ShowHelpMenu() {
    RECT window{};
    GetWindowRect(FHandle, &window);
    const TMyButton& button = *FButtons[HelpBtn];
    const POINT corner{window.left + button.Left() + button.Width(), window.top + button.Top() + button.Height()};
    RunMenuCommand(TrackMenu(FHelpPopup.Get(), FHandle, corner, TPM_RIGHTALIGN));
}

void TMainForm::ShowFileListMenu(POINT screenPoint) {
    // From the keyboard (Shift+F10, the menu key) the menu opens at the list's corner.
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        RECT list{};
        GetWindowRect(FFileList, &list);
        screenPoint = POINT{list.left, list.top};
    }
    RunMenuCommand(TrackMenu(FFileListPopup.Get(), FHandle, screenPoint, TPM_LEFTALIGN));
}

// The window must be in front for the menu to close when the user clicks elsewhere.
void TMainForm::ShowTrayMenu() {
    POINT cursor{};
    GetCursorPos(&cursor);
    SetForegroundWindow(FHandle);
    const UINT command = TrackMenu(FTrayPopup.Get(), FHandle, cursor, TPM_RIGHTALIGN | TPM_BOTTOMALIGN);
    PostMessageW(FHandle, WM_NULL, 0, 0);
    RunMenuCommand(command);
}

LRESULT TMainForm::TrayMessage(LPARAM mouseMessage) {
    switch (LOWORD(mouseMessage)) {
        case WM_RBUTTONUP: ShowTrayMenu(); break;
        case WM_LBUTTONDBLCLK: ShowFromTray(); break;
        default: break;
    }
    return 0;
}

void TMainForm::RunMenuCommand(UINT command) {
    switch (command) {
        case idShowFromTray: ShowFromTray(); break;
        case idQuit: Quit(); break;
        case idChangeNow: ChangeNow(); break;
        case idSelectAll: SelectAll(); break;
        case idOpenHelp: OpenHelp(); break;
        case idShowAbout: ShowAbout(); break;
        default: break;
    }
}

void TMainForm::HideToTray() { ShowWindow(FHandle, SW_HIDE); }

void TMainForm::ShowFromTray() {
    ShowWindow(FHandle, IsIconic(FHandle) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(FHandle);
    BringWindowToTop(FHandle);
}

void TMainForm::Quit() {
    FQuitting = true;
    SendMessageW(FHandle, WM_CLOSE, 0, 0);
}

std::u16string TMainForm::HelpFilePath() const {
    const std::u16string folder = FSetup.ProgramFolder.empty() ? FolderOf(ProgramArgument(0)) : FSetup.ProgramFolder;
    return folder + u"\\Tapistro.chm";
}

// The help file beside the program, or the message that it is missing. What the shell
// makes of the request is not looked at.
void TMainForm::OpenHelp() {
    const std::u16string helpFile = HelpFilePath();
    if (HasFile(helpFile)) {
        ShellExecuteW(FHandle, L"open", reinterpret_cast<const wchar_t*>(helpFile.c_str()), nullptr, nullptr,
                      SW_SHOWNORMAL);
    } else if (FSecondaryWindows) {
        FSecondaryWindows->ShowInfo(InfoMessage::HelpMissing);
    }
}

void TMainForm::ShowAbout() {
    if (FSecondaryWindows) FSecondaryWindows->ShowAbout();
}

}  // namespace tapistro
