/*
 * Keeps one notification icon in step with the shell through notify_, with shown_ recording
 * whether the shell took it. Add sets that flag and starts or stops the owner's retry timer, whose
 * ticks lead back to Add through Retry. A hint or balloon set earlier is stored and goes out once
 * Add succeeds.
 */
#include "app/TrayIcon.h"

#include <algorithm>

namespace tapistro {

namespace {
constexpr UINT kIconId = 1;
}

TTrayIcon::TTrayIcon(HWND owner, UINT callbackMessage, HICON icon, TNotify notify, UINT retryMilliseconds)
    : owner_(owner), callbackMessage_(callbackMessage), icon_(icon),
      notify_(notify ? std::move(notify)
                     : TNotify([](DWORD message, NOTIFYICONDATAW& data) { return Shell_NotifyIconW(message, &data); })),
      retryMilliseconds_(retryMilliseconds), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated"))
{
}

TTrayIcon::~TTrayIcon()
{
    // The timer belongs to the owner window, so it could go on ticking after this object is gone.
    SetRetrying(false);
    Remove();
}

NOTIFYICONDATAW TTrayIcon::IconData(UINT flags) const
{
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner_;
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon_;
    // One place is left for the terminating null, which the zeroed struct already holds.
    const size_t length = std::min(hint_.size(), std::size(data.szTip) - 1);
    std::copy_n(hint_.data(), length, data.szTip);
    return data;
}

bool TTrayIcon::Add()
{
    NOTIFYICONDATAW data = IconData(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    // shown_ is not consulted first: after Explorer restarts it is still true although the icon is
    // gone.
    shown_ = notify_(NIM_ADD, data) != FALSE;
    // An icon that is there already (a second add after "TaskbarCreated" that Explorer
    // had not needed) is refused by the shell but still shown.
    if (!shown_) shown_ = notify_(NIM_MODIFY, data) != FALSE;
    SetRetrying(!shown_);
    ShowPendingBalloon();
    return shown_;
}

void TTrayIcon::ShowBalloon(const std::wstring& title, const std::wstring& text)
{
    balloonTitle_ = title;
    balloonText_ = text;
    ShowPendingBalloon();
}

void TTrayIcon::ShowPendingBalloon()
{
    if (!shown_ || balloonText_.empty()) return;
    NOTIFYICONDATAW data = IconData(NIF_INFO);
    const size_t titleLength = std::min(balloonTitle_.size(), std::size(data.szInfoTitle) - 1);
    std::copy_n(balloonTitle_.data(), titleLength, data.szInfoTitle);
    const size_t textLength = std::min(balloonText_.size(), std::size(data.szInfo) - 1);
    std::copy_n(balloonText_.data(), textLength, data.szInfo);
    data.dwInfoFlags = NIIF_WARNING;
    notify_(NIM_MODIFY, data);
    // Emptied so that a later Add, such as one after Explorer restarts, does not show the same
    // balloon again.
    balloonText_.clear();
}

void TTrayIcon::Retry()
{
    if (!shown_) Add();
}

void TTrayIcon::SetRetrying(bool retrying)
{
    // A failed retry leaves the running timer alone, as only a change of state reaches SetTimer or
    // KillTimer.
    if (retrying == retrying_) return;
    retrying_ = retrying;
    if (retrying) {
        SetTimer(owner_, kRetryTimerId, retryMilliseconds_, nullptr);
    } else {
        KillTimer(owner_, kRetryTimerId);
    }
}

void TTrayIcon::SetHint(const std::wstring& hint)
{
    hint_ = hint;
    if (!shown_) return;
    NOTIFYICONDATAW data = IconData(NIF_TIP);
    notify_(NIM_MODIFY, data);
}

void TTrayIcon::Remove()
{
    if (!shown_) return;
    NOTIFYICONDATAW data = IconData(0);
    notify_(NIM_DELETE, data);
    shown_ = false;
}

}  // namespace tapistro
