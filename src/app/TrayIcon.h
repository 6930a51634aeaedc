// The notification-area icon of the main window, on Shell_NotifyIconW. It stays for the
// whole run and comes back by itself when Explorer restarts ("TaskbarCreated").
#pragma once

#include <windows.h>

#include <string>

namespace tapistro {

class TrayIcon {
public:
    // Messages of the icon reach the owner as `callbackMessage` with the mouse message in
    // lParam (WM_RBUTTONUP, WM_LBUTTONDBLCLK ...).
    TrayIcon(HWND owner, UINT callbackMessage, HICON icon);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon (again, after Explorer restarted). False when the shell has no
    // notification area at the moment.
    bool Add();
    // The hint, in full Unicode; the shell keeps at most 127 characters of it.
    void SetHint(const std::wstring& hint);
    const std::wstring& Hint() const { return FHint; }
    bool IsShown() const { return FShown; }

    // True for the message the shell broadcasts when the task bar is (re)created.
    bool IsTaskbarCreated(UINT message) const { return message != 0 && message == FTaskbarCreated; }

private:
    NOTIFYICONDATAW IconData(UINT flags) const;
    void Remove();

    HWND FOwner;
    UINT FCallbackMessage;
    HICON FIcon;
    UINT FTaskbarCreated;
    std::wstring FHint;
    bool FShown = false;
};

}  // namespace tapistro
