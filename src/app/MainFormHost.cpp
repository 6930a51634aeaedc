// What the wallpaper engine asks of the main window. The setters change the controls
// only; none of them runs the window's handlers.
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

}  // namespace

std::u16string TMainForm::DataFolderPath() const { return DataFolder; }

void TMainForm::CurrentPictureChanged() { InvalidateRect(FFileList, nullptr, FALSE); }

void TMainForm::SetBusyCursor(bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

bool TMainForm::ChangeTimerEnabled() const { return FChangeTimerOn; }

void TMainForm::SetChangeTimerEnabled(bool enabled) {
    if (enabled == FChangeTimerOn) return;
    FChangeTimerOn = enabled;
    if (enabled) {
        SetTimer(FHandle, kChangeTimerId, FChangeTimerInterval, nullptr);
    } else {
        KillTimer(FHandle, kChangeTimerId);
    }
}

// A new interval while the timer runs starts the count anew.
void TMainForm::SetChangeTimerInterval(std::uint32_t milliseconds) {
    FChangeTimerInterval = milliseconds;
    if (FChangeTimerOn) SetTimer(FHandle, kChangeTimerId, FChangeTimerInterval, nullptr);
}

int TMainForm::PlacementIndex() const { return ComboBox_GetCurSel(FPlacementBox); }
void TMainForm::SetPlacementIndex(int index) { ComboBox_SetCurSel(FPlacementBox, index); }

bool TMainForm::RandomChecked() const { return IsChecked(FRandomBox); }
void TMainForm::SetRandomChecked(bool checked) { SetChecked(FRandomBox, checked); }

bool TMainForm::ChangeOnTimerChecked() const { return IsChecked(FChangeOnTimerBox); }
void TMainForm::SetChangeOnTimerChecked(bool checked) { SetChecked(FChangeOnTimerBox, checked); }

std::u16string TMainForm::MinutesText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(FMinutesBox)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(FMinutesBox, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

void TMainForm::SetMinutesText(const std::u16string& text) {
    FSettingMinutes = true;
    SetWindowTextW(FMinutesBox, ToWide(text).c_str());
    FSettingMinutes = false;
}

void TMainForm::SetMinutesEnabled(bool enabled) {
    EnableWindow(FMinutesBox, enabled);
    InvalidateRect(FMinutesBox, nullptr, TRUE);
}

bool TMainForm::RunOnStartupChecked() const { return IsChecked(FRunOnStartupBox); }
void TMainForm::SetRunOnStartupChecked(bool checked) { SetChecked(FRunOnStartupBox, checked); }

bool TMainForm::ChangeOnStartupChecked() const { return IsChecked(FChangeOnStartupBox); }
void TMainForm::SetChangeOnStartupChecked(bool checked) { SetChecked(FChangeOnStartupBox, checked); }
void TMainForm::SetChangeOnStartupEnabled(bool enabled) { EnableWindow(FChangeOnStartupBox, enabled); }
void TMainForm::SetChangeOnStartupLabelEnabled(bool enabled) {
    FLabels[ChangeOnStartupLabel].SetEnabled(FHandle, enabled);
}

// The work area of the primary screen, without its own offset.
void TMainForm::PlaceWindow(std::int32_t storedX, std::int32_t storedY) {
    RECT workArea{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT window{};
    GetWindowRect(FHandle, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int left = StartEdge(storedX, workArea.right - workArea.left, width);
    const int top = StartEdge(storedY, workArea.bottom - workArea.top, height);
    SetWindowPos(FHandle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tapistro
