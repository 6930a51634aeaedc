// The DPI a window is shown at. The program declares itself per-monitor aware (v2), so each
// window lays itself out for the monitor it is on and hears of a change by WM_DPICHANGED.
#pragma once

#include <windows.h>

namespace tapistro {

// The window's DPI (GetDpiForWindow, Windows 10 1607 and later); on older systems, which
// lack that call, the screen's LOGPIXELSY. 96 for no window.
int WindowDpi(HWND window) noexcept;

// While it lasts, the calling thread sees the screen in physical pixels (per-monitor
// aware v2), whatever the process declared; does nothing where the system has no such
// context. Screen and work-area sizes read inside it are the monitor's true pixels.
class TPhysicalPixelsScope {
public:
    TPhysicalPixelsScope() noexcept;
    ~TPhysicalPixelsScope();
    TPhysicalPixelsScope(const TPhysicalPixelsScope&) = delete;
    TPhysicalPixelsScope& operator=(const TPhysicalPixelsScope&) = delete;

private:
    DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

}  // namespace tapistro
