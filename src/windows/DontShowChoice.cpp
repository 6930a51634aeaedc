#include "windows/DontShowChoice.h"

#include <commctrl.h>

#include "skin/Centring.h"
#include "engine/settings/SettingsStore.h"
#include "storage/StorageErrors.h"

namespace tapistro {

namespace {

constexpr int kBoxSize = 13;
constexpr COLORREF kBoxColour = RGB(237, 241, 252);

}  // namespace

TDontShowChoice::TDontShowChoice(TSettingsStore settings, const TSettingKey* settingKey, int labelTop)
    : label(TWindowLabel::AutoSized(0, labelTop, TLabelLook{})), settings_(std::move(settings)),
      settingKey_(settingKey), labelTop_(labelTop), boxBrush_(CreateSolidBrush(kBoxColour))
{
}

TDontShowChoice::~TDontShowChoice()
{
    // The box outlives this object when its window is destroyed later.
    if (box_) RemoveWindowSubclass(box_, &TDontShowChoice::BoxKeyProc, 1);
}

void TDontShowChoice::CreateBox(HWND window, std::function<void()> closeWindow)
{
    closeWindow_ = std::move(closeWindow);
    const int top = label.Bounds().top + 1;
    box_ = CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_FLAT, 0, top,
                           kBoxSize, kBoxSize, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!box_) throw EOSError(u"Cannot create a check box", GetLastError());
    SetWindowSubclass(box_, &TDontShowChoice::BoxKeyProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void TDontShowChoice::LayOut(int clientWidth, int dpi)
{
    const RECT& text = label.Bounds();
    const TDontShowPlaces places = PlaceDontShowPair(clientWidth, text.right - text.left, dpi);
    label.MoveTo(places.labelLeft, text.top);
    const int boxSize = ScaleToDpi(kBoxSize, dpi);
    if (box_)
        SetWindowPos(box_, nullptr, places.boxLeft, ScaleToDpi(labelTop_ + 1, dpi), boxSize, boxSize,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TDontShowChoice::Ticked() const
{
    return box_ && SendMessageW(box_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TDontShowChoice::Toggle()
{
    if (box_) SendMessageW(box_, BM_SETCHECK, Ticked() ? BST_UNCHECKED : BST_CHECKED, 0);
}

void TDontShowChoice::StoreChoice() const
{
    if (!Ticked()) return;
    settings_.WriteFlag(*settingKey_, false);
    settings_.Flush();
}

LRESULT CALLBACK TDontShowChoice::BoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR choice)
{
    auto* self = reinterpret_cast<TDontShowChoice*>(choice);
    switch (message) {
    case WM_KEYDOWN:
        // DontShowBoxKeyDown: Enter and Escape do what OK does; Space stays the box's own.
        if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && self->closeWindow_) {
            self->closeWindow_();
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, &TDontShowChoice::BoxKeyProc, id);
        self->box_ = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace tapistro
