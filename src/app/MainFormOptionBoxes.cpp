// The on/off options' boxes, every row of app/OptionBoxes.h alike (made in MainFormLayout.cpp,
// shown and forwarded in MainFormHost.cpp): finding a row's box and label, and the tooltip
// over a box the user may wonder about while it is greyed, and its label.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "app/MainForm.h"
#include "app/MainFormIds.h"
#include "app/OptionBoxes.h"
#include "i18n/LanguageFile.h"
#include "storage/TextConv.h"

namespace tapistro {

using namespace main_form;

namespace {

// The tooltips' text wraps at this width (96 dpi).
constexpr int kTipWidth = 240;

std::size_t RowOf(TEngineOption option)
{
    const std::optional<std::size_t> row = OptionBoxRow(option);
    if (!row) throw std::invalid_argument("the option has no box");
    return *row;
}

}  // namespace

HWND TMainForm::OptionBox(TEngineOption option) const
{
    return optionBoxes_.at(RowOf(option));
}

const TWindowLabel& TMainForm::OptionLabel(TEngineOption option) const
{
    return labels_.at(LabelCount + RowOf(option));
}

bool TMainForm::IsOptionBox(HWND control) const
{
    return std::ranges::find(optionBoxes_, control) != optionBoxes_.end();
}

// The window's own mouse messages: a disabled box passes them to its parent.
TTTOOLINFOW TMainForm::GreyedTipTool(std::size_t row) const
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = handle_;
    tool.uId = static_cast<UINT_PTR>(idFirstOptionBox + static_cast<int>(row));
    return tool;
}

void TMainForm::ShowGreyedTip(std::size_t row, bool greyed)
{
    if (!greyedTips_ && !greyed) return;
    if (!greyedTips_) {
        greyedTips_.Reset(CreateWindowExW(
            WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr, GetModuleHandleW(nullptr), nullptr));
        SendMessageW(greyedTips_.Get(), TTM_SETMAXTIPWIDTH, 0, Scaled(kTipWidth));
    }
    TTTOOLINFOW tool = GreyedTipTool(row);
    const bool shown = SendMessageW(greyedTips_.Get(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
    if (shown == greyed) return;
    if (!greyed) {
        SendMessageW(greyedTips_.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        return;
    }
    std::wstring text = ToWide(LanguageText(*OptionBoxes()[row].greyedTip));
    tool.lpszText = text.data();
    SendMessageW(greyedTips_.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    PlaceGreyedTips();
}

// Over each greyed box and its label, at the window's DPI.
void TMainForm::PlaceGreyedTips()
{
    if (!greyedTips_) return;
    SendMessageW(greyedTips_.Get(), TTM_SETMAXTIPWIDTH, 0, Scaled(kTipWidth));
    for (std::size_t row = 0; row < optionBoxes_.size(); ++row) {
        TTTOOLINFOW tool = GreyedTipTool(row);
        if (!SendMessageW(greyedTips_.Get(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool))) continue;
        RECT box{};
        GetWindowRect(optionBoxes_[row], &box);
        MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&box), 2);
        UnionRect(&tool.rect, &box, &labels_[LabelCount + row].Bounds());
        SendMessageW(greyedTips_.Get(), TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

}  // namespace tapistro
