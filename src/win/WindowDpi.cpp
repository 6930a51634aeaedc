#include "win/WindowDpi.h"

namespace tapistro {

namespace {

// The DPI calls came with Windows 10 1607; the program also runs where they are missing,
// so they are looked up rather than linked.
template <typename Function>
Function UserCall(const char* name) noexcept
{
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user, name))) : nullptr;
}

using TGetDpiForWindowCall = UINT(WINAPI*)(HWND);
using TSetThreadDpiAwarenessContextCall = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

}  // namespace

int WindowDpi(HWND window) noexcept
{
    if (!window) return USER_DEFAULT_SCREEN_DPI;
    static const auto getDpiForWindow = UserCall<TGetDpiForWindowCall>("GetDpiForWindow");
    if (getDpiForWindow) {
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : USER_DEFAULT_SCREEN_DPI;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

TPhysicalPixelsScope::TPhysicalPixelsScope() noexcept
{
    static const auto setContext = UserCall<TSetThreadDpiAwarenessContextCall>("SetThreadDpiAwarenessContext");
    if (setContext) previous_ = setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

TPhysicalPixelsScope::~TPhysicalPixelsScope()
{
    static const auto setContext = UserCall<TSetThreadDpiAwarenessContextCall>("SetThreadDpiAwarenessContext");
    if (setContext && previous_) setContext(previous_);
}

}  // namespace tapistro
