#include "app/TrayIcon.h"

#include <shellapi.h>

#include <algorithm>

namespace tapistro {

namespace {
constexpr UINT kIconId = 1;
}

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, HICON icon)
    : FOwner(owner),
      FCallbackMessage(callbackMessage),
      FIcon(icon),
      FTaskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() { Remove(); }

NOTIFYICONDATAW TrayIcon::IconData(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = FOwner;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = FCallbackMessage;
    data.hIcon = FIcon;
    const size_t length = std::min(FHint.size(), std::size(data.szTip) - 1);
    std::copy_n(FHint.data(), length, data.szTip);
    return data;
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW data = IconData(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    FShown = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return FShown;
}

void TrayIcon::SetHint(const std::wstring& hint) {
    FHint = hint;
    if (!FShown) return;
    NOTIFYICONDATAW data = IconData(NIF_TIP);
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::Remove() {
    if (!FShown) return;
    NOTIFYICONDATAW data = IconData(0);
    Shell_NotifyIconW(NIM_DELETE, &data);
    FShown = false;
}

}  // namespace tapistro
