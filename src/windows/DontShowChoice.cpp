#include "windows/DontShowChoice.h"

#include <commctrl.h>

#include "skin/Centring.h"
#include "engine/SettingsStore.h"
#include "storage/StorageErrors.h"

namespace tapistro {

namespace {

constexpr int kBoxSize = 13;
constexpr COLORREF kBoxColour = RGB(237, 241, 252);

}  // namespace

TDontShowChoice::TDontShowChoice(std::u16string settingsPath, const TSettingKey* settingKey, int labelTop)
    : Label(TWindowLabel::AutoSized(0, labelTop, TLabelLook{})), FSettingsPath(std::move(settingsPath)),
      FSettingKey(settingKey),
      FBoxBrush(CreateSolidBrush(kBoxColour))
{
}

TDontShowChoice::~TDontShowChoice()
{
    // The box outlives this object when its window is destroyed later.
    if (FBox)
        RemoveWindowSubclass(FBox, &TDontShowChoice::BoxKeyProc, 1);
}

void TDontShowChoice::CreateBox(HWND window, std::function<void()> closeWindow)
{
    FCloseWindow = std::move(closeWindow);
    const int top = Label.Bounds().top + 1;
    FBox = CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_FLAT, 0, top,
                           kBoxSize, kBoxSize, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!FBox)
        throw EOSError(u"Cannot create a check box", GetLastError());
    SetWindowSubclass(FBox, &TDontShowChoice::BoxKeyProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void TDontShowChoice::Place(int clientWidth)
{
    const RECT& text = Label.Bounds();
    const TDontShowPlaces places = PlaceDontShowPair(clientWidth, text.right - text.left);
    Label.MoveTo(places.LabelLeft, text.top);
    if (FBox)
        SetWindowPos(FBox, nullptr, places.BoxLeft, text.top + 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TDontShowChoice::Ticked() const { return FBox && SendMessageW(FBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TDontShowChoice::Toggle()
{
    if (FBox)
        SendMessageW(FBox, BM_SETCHECK, Ticked() ? BST_UNCHECKED : BST_CHECKED, 0);
}

void TDontShowChoice::StoreChoice() const
{
    if (!Ticked())
        return;
    TSettingsStore(FSettingsPath).WriteFlag(*FSettingKey, false);
}

LRESULT CALLBACK TDontShowChoice::BoxKeyProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR choice)
{
    auto* self = reinterpret_cast<TDontShowChoice*>(choice);
    switch (message) {
    case WM_KEYDOWN:
        // DontShowBoxKeyDown: Enter and Escape do what OK does; Space stays the box's own.
        if ((wParam == VK_RETURN || wParam == VK_ESCAPE) && self->FCloseWindow) {
            self->FCloseWindow();
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, &TDontShowChoice::BoxKeyProc, id);
        self->FBox = nullptr;
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace tapistro
