// What the wallpaper engine tells the main window, and the change timer it drives: the
// controls show the engine's model. A control set here raises no handler of its own (a
// check box set by program sends no BN_CLICKED; the minutes box's EN_CHANGE is ignored
// while FSettingMinutes is set).
#include <windowsx.h>

#include "app/DataFolder.h"
#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "app/WindowPlacement.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

namespace {

bool IsChecked(HWND box) { return Button_GetCheck(box) == BST_CHECKED; }
void SetChecked(HWND box, bool checked) { Button_SetCheck(box, checked ? BST_CHECKED : BST_UNCHECKED); }

std::u16string TextOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

// Changes a state only when it differs, so nothing flickers and the caret in the
// minutes box stays where the user is typing.
void ShowEnabled(HWND control, bool enabled) {
    if ((IsWindowEnabled(control) != FALSE) == enabled) return;
    EnableWindow(control, enabled);
    InvalidateRect(control, nullptr, TRUE);
}

}  // namespace

std::u16string TMainForm::DataFolderPath() const { return DataFolder; }

void TMainForm::ListChanged() {
    ListView_SetItemCountEx(FFileList, static_cast<int>(FEngine->Files().size()), 0);
    InvalidateRect(FFileList, nullptr, TRUE);
}

void TMainForm::CurrentPictureChanged() { InvalidateRect(FFileList, nullptr, FALSE); }

void TMainForm::BusyChanged(bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

void TMainForm::OptionsChanged() {
    const TEngineOptions& options = FEngine->Options();
    if (ComboBox_GetCurSel(FPlacementBox) != options.placementItem) ComboBox_SetCurSel(FPlacementBox, options.placementItem);
    SetChecked(FRandomBox, options.random);
    SetChecked(FChangeOnTimerBox, options.changeOnTimer);
    if (TextOf(FMinutesBox) != options.minutesText) {
        FSettingMinutes = true;
        SetWindowTextW(FMinutesBox, ToWide(options.minutesText).c_str());
        FSettingMinutes = false;
    }
    ShowEnabled(FMinutesBox, options.changeOnTimer);
    SetChecked(FRunOnStartupBox, options.runOnStartup);
    SetChecked(FChangeOnStartupBox, options.changeOnStartup);
    EnableWindow(FChangeOnStartupBox, options.runOnStartup);
    FLabels[ChangeOnStartupLabel].SetEnabled(FHandle, options.runOnStartup);
}

void TMainForm::Start(std::uint32_t milliseconds) {
    FChangeTimerInterval = milliseconds;
    SetTimer(FHandle, kChangeTimerId, milliseconds, nullptr);
}

void TMainForm::Stop() { KillTimer(FHandle, kChangeTimerId); }

// The work area of the primary screen, without its own offset.
void TMainForm::PlaceWindow() {
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT window{};
    GetWindowRect(FHandle, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const TEngineOptions& options = FEngine->Options();
    const int left = StartEdge(options.windowX, workArea.right - workArea.left, width);
    const int top = StartEdge(options.windowY, workArea.bottom - workArea.top, height);
    SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The user's own changes of the options go to the engine, which shows them back.
void TMainForm::RandomChanged() { FEngine->SetRandom(IsChecked(FRandomBox)); }
void TMainForm::RunOnStartupChanged() { FEngine->SetRunOnStartup(IsChecked(FRunOnStartupBox)); }
void TMainForm::ChangeOnStartupChanged() { FEngine->SetChangeOnStartup(IsChecked(FChangeOnStartupBox)); }
void TMainForm::ChangeOnTimerChanged() { FEngine->SetChangeOnTimer(IsChecked(FChangeOnTimerBox)); }
void TMainForm::MinutesChanged() { FEngine->SetMinutes(TextOf(FMinutesBox)); }
void TMainForm::PlacementChanged() { FEngine->SetPlacement(ComboBox_GetCurSel(FPlacementBox)); }

}  // namespace tapistro
