#include "app/TrayIcon.h"

#include <algorithm>

namespace tapistro {

namespace {
constexpr UINT kIconId = 1;
}

TrayIcon::TrayIcon(HWND owner, UINT callbackMessage, HICON icon, TNotify notify, UINT retryMilliseconds)
    : FOwner(owner),
      FCallbackMessage(callbackMessage),
      FIcon(icon),
      FNotify(notify ? std::move(notify)
                     : TNotify([](DWORD message, NOTIFYICONDATAW& data) { return Shell_NotifyIconW(message, &data); })),
      FRetryMilliseconds(retryMilliseconds),
      FTaskbarCreated(RegisterWindowMessageW(L"TaskbarCreated")) {}

TrayIcon::~TrayIcon() {
    SetRetrying(false);
    Remove();
}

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
    FShown = FNotify(NIM_ADD, data) != FALSE;
    // An icon that is there already (a second add after "TaskbarCreated" that Explorer
    // had not needed) is refused by the shell but still shown.
    if (!FShown) FShown = FNotify(NIM_MODIFY, data) != FALSE;
    SetRetrying(!FShown);
    return FShown;
}

void TrayIcon::Retry() {
    if (!FShown) Add();
}

void TrayIcon::SetRetrying(bool retrying) {
    if (retrying == FRetrying) return;
    FRetrying = retrying;
    if (retrying) {
        SetTimer(FOwner, kRetryTimerId, FRetryMilliseconds, nullptr);
    } else {
        KillTimer(FOwner, kRetryTimerId);
    }
}

void TrayIcon::SetHint(const std::wstring& hint) {
    FHint = hint;
    if (!FShown) return;
    NOTIFYICONDATAW data = IconData(NIF_TIP);
    FNotify(NIM_MODIFY, data);
}

void TrayIcon::Remove() {
    if (!FShown) return;
    NOTIFYICONDATAW data = IconData(0);
    FNotify(NIM_DELETE, data);
    FShown = false;
}

}  // namespace tapistro
