// The notification-area icon of the main window, on Shell_NotifyIconW. It stays for the
// whole run: when the shell refuses it (the task bar is not there yet at logon) it is
// tried again on a timer until the shell takes it, and it comes back by itself when
// Explorer restarts ("TaskbarCreated").
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

namespace tapistro {

class TTrayIcon {
public:
    // The shell's call; tests give one that refuses.
    using TNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAW& data)>;

    static constexpr UINT_PTR kRetryTimerId = 0x7472;  // a timer of the owner window
    static constexpr UINT kRetryMilliseconds = 3000;

    // Messages of the icon reach the owner as `callbackMessage` with the mouse message in
    // lParam (WM_RBUTTONUP, WM_LBUTTONDBLCLK ...). The owner hands its WM_TIMER messages
    // for kRetryTimerId to Retry.
    TTrayIcon(HWND owner, UINT callbackMessage, HICON icon, TNotify notify = {},
              UINT retryMilliseconds = kRetryMilliseconds);
    ~TTrayIcon();
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Adds the icon (again, after Explorer restarted). When the shell has no notification
    // area at the moment, false, and the owner's retry timer runs until an add succeeds.
    bool Add();
    // The retry timer's tick: one more add; the timer stops once the icon is there.
    void Retry();
    // The hint, in full Unicode; the shell keeps at most 127 characters of it.
    void SetHint(const std::wstring& hint);
    const std::wstring& Hint() const { return hint_; }
    // A balloon over the icon; one asked for before the icon is there comes once it is.
    void ShowBalloon(const std::wstring& title, const std::wstring& text);
    bool IsShown() const { return shown_; }
    bool IsRetrying() const { return retrying_; }

    // True for the message the shell broadcasts when the task bar is (re)created.
    bool IsTaskbarCreated(UINT message) const { return message != 0 && message == taskbarCreated_; }

private:
    NOTIFYICONDATAW IconData(UINT flags) const;
    void Remove();
    void SetRetrying(bool retrying);
    void ShowPendingBalloon();

    HWND owner_;
    UINT callbackMessage_;
    HICON icon_;
    TNotify notify_;
    UINT retryMilliseconds_;
    UINT taskbarCreated_;
    std::wstring hint_;
    bool shown_ = false;
    bool retrying_ = false;
    std::wstring balloonTitle_;
    std::wstring balloonText_;  // waiting for the icon; empty when none
};

}  // namespace tapistro
