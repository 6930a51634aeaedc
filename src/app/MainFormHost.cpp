// What the wallpaper engine tells the main window, and the change timer it drives: the
// controls show the engine's model. A control set here raises no handler of its own (a
// check box set by program sends no BN_CLICKED; the minutes box's EN_CHANGE is ignored
// while settingMinutes_ is set).
#include <windowsx.h>

#include <exception>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "app/OptionBoxes.h"
#include "app/PlacementItems.h"
#include "app/WindowPlacement.h"
#include "engine/model/Placement.h"
#include "engine/settings/SettingsFile.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"
#include "win/WindowDpi.h"

namespace tapistro {

using namespace main_form;

namespace {

bool IsChecked(HWND box)
{
    return Button_GetCheck(box) == BST_CHECKED;
}
void SetChecked(HWND box, bool checked)
{
    Button_SetCheck(box, checked ? BST_CHECKED : BST_UNCHECKED);
}

std::u16string TextOf(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

// Changes a state only when it differs, so nothing flickers and the caret in the
// minutes box stays where the user is typing.
void ShowEnabled(HWND control, bool enabled)
{
    if ((IsWindowEnabled(control) != FALSE) == enabled) return;
    EnableWindow(control, enabled);
    InvalidateRect(control, nullptr, TRUE);
}

}  // namespace

void TMainForm::ListChanged()
{
    ListView_SetItemCountEx(fileList_, static_cast<int>(engine_->Files().size()), 0);
    InvalidateRect(fileList_, nullptr, TRUE);
}

void TMainForm::CurrentPictureChanged()
{
    InvalidateRect(fileList_, nullptr, FALSE);
}

// Reported as any handler's error; the engine builds the list again from the file.
void TMainForm::SettingsNotWritten(const std::exception_ptr& failure)
{
    RunReportingErrors(handle_, setup_.reportError, [&] { std::rethrow_exception(failure); });
}

void TMainForm::BusyChanged(bool busy)
{
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// Only the option's own controls are set, so the others stay as the user left them.
void TMainForm::OptionChanged(TEngineOption which)
{
    if (which != TEngineOption::All) {
        ShowOption(which);
        return;
    }
    for (TEngineOption each :
         {TEngineOption::Placement, TEngineOption::ChangeOnTimer, TEngineOption::Minutes, TEngineOption::RunOnStartup})
        ShowOption(each);
    for (std::size_t row = 0; row < optionBoxes_.size(); ++row)
        ShowOptionBox(row);
}

void TMainForm::ShowOption(TEngineOption which)
{
    if (const std::optional<std::size_t> row = OptionBoxRow(which)) {
        ShowOptionBox(*row);
        return;
    }
    const TEngineOptions& options = engine_->Options();
    switch (which) {
    case TEngineOption::Placement:
        ShowPlacement();
        break;
    case TEngineOption::ChangeOnTimer:
        // The box shows the number it sets, however the user wrote it before.
        SetChecked(changeOnTimerBox_, options.changeOnTimer);
        ShowMinutesText(FormatNumber(options.minutes));
        ShowEnabled(minutesBox_, options.changeOnTimer);
        break;
    case TEngineOption::Minutes:
        ShowMinutesText(MinutesBoxText(TextOf(minutesBox_), options.minutes));
        break;
    case TEngineOption::RunOnStartup:
    case TEngineOption::ChangeOnStartup:
        ShowStartupBoxes();
        break;
    default:  // the tray menu shows Paused when it opens
        break;
    }
}

void TMainForm::ShowPlacement()
{
    const TPlacement placement = engine_->Options().placement;
    const int item = ItemOfPlacement(placement);
    if (ComboBox_GetCurSel(placementBox_) != item) ComboBox_SetCurSel(placementBox_, item);
    // The options that act only with some placements are greyed with the others.
    for (std::size_t row = 0; row < optionBoxes_.size(); ++row)
        ShowOptionBoxUsable(row);
}

void TMainForm::ShowUsable(HWND box, std::size_t labelIndex, bool usable)
{
    EnableWindow(box, usable);
    labels_[labelIndex].SetEnabled(handle_, usable);
}

void TMainForm::ShowOptionBox(std::size_t row)
{
    const TOptionBox& option = OptionBoxes()[row];
    const TFlagOption* flag = FindFlagOption(option.option);
    if (flag != nullptr) SetChecked(optionBoxes_[row], engine_->Options().*(flag->field));
    ShowOptionBoxUsable(row);
}

// A greyed box keeps its state.
void TMainForm::ShowOptionBoxUsable(std::size_t row)
{
    const bool usable = engine_->OptionUsable(OptionBoxes()[row].option);
    ShowUsable(optionBoxes_[row], LabelCount + row, usable);
    if (OptionBoxes()[row].greyedTip) ShowGreyedTip(row, !usable);
}

void TMainForm::ToggleOptionBox(std::size_t row)
{
    if (IsWindowEnabled(optionBoxes_[row])) ToggleBox(optionBoxes_[row], [this, row] { OptionBoxClicked(row); });
}

void TMainForm::OptionBoxClicked(std::size_t row)
{
    engine_->SetFlag(OptionBoxes()[row].option, IsChecked(optionBoxes_[row]));
}

void TMainForm::ShowMinutesText(const std::u16string& text)
{
    if (TextOf(minutesBox_) == text) return;
    settingMinutes_ = true;
    SetWindowTextW(minutesBox_, ToWide(text).c_str());
    settingMinutes_ = false;
}

// The change box is usable only while the run box is ticked.
void TMainForm::ShowStartupBoxes()
{
    const TEngineOptions& options = engine_->Options();
    SetChecked(runOnStartupBox_, options.runOnStartup);
    SetChecked(changeOnStartupBox_, options.changeOnStartup);
    EnableWindow(changeOnStartupBox_, options.runOnStartup);
    labels_[ChangeOnStartupLabel].SetEnabled(handle_, options.runOnStartup);
}

void TMainForm::Start(std::uint32_t milliseconds)
{
    changeTimerInterval_ = milliseconds;
    SetTimer(handle_, kChangeTimerId, milliseconds, nullptr);
}

void TMainForm::Stop()
{
    KillTimer(handle_, kChangeTimerId);
}

// The work area of the primary screen, without its own offset, in its physical pixels as
// the window's own size and the stored place are.
void TMainForm::PlaceWindow()
{
    RECT workArea{};
    {
        TPhysicalPixelsScope physical;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    }
    RECT window{};
    GetWindowRect(handle_, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const POINT stored = StoredWindowPosition();
    const int left = StartEdge(stored.x, workArea.right - workArea.left, width);
    const int top = StartEdge(stored.y, workArea.bottom - workArea.top, height);
    SetWindowPos(handle_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the window was closed ("X" and "Y"); centred when settings.ini cannot be read, which
// the load has reported.
POINT TMainForm::StoredWindowPosition() const
{
    try {
        const std::shared_ptr<const TIniDocument> stored = engine_->Settings().Read();
        return POINT{ReadNumber(*stored, setting::X), ReadNumber(*stored, setting::Y)};
    } catch (const EWideError&) {
        return POINT{kCentredEdge, kCentredEdge};
    }
}

// The user's own changes of the options go to the engine, which shows them back.
void TMainForm::RunOnStartupChanged()
{
    engine_->SetRunOnStartup(IsChecked(runOnStartupBox_));
}
void TMainForm::ChangeOnStartupChanged()
{
    engine_->SetChangeOnStartup(IsChecked(changeOnStartupBox_));
}
void TMainForm::ChangeOnTimerChanged()
{
    engine_->SetChangeOnTimer(IsChecked(changeOnTimerBox_));
}
void TMainForm::MinutesChanged()
{
    engine_->SetMinutes(DecideMinutes(TextOf(minutesBox_)).minutes);
}
void TMainForm::PlacementChanged()
{
    engine_->SetPlacement(PlacementOfItem(ComboBox_GetCurSel(placementBox_)));
}

void TMainForm::DisplayChanged()
{
    SetTimer(handle_, kDisplaySettleTimerId, kDisplaySettleMilliseconds, nullptr);
}

void TMainForm::DisplaySettled()
{
    KillTimer(handle_, kDisplaySettleTimerId);
    engine_->Apply({TApplyRequest::Kind::Redraw});
}

}  // namespace tapistro
