#include "engine/desktop/Desktop.h"

#include <vector>

#include "engine/desktop/DesktopMonitors.h"
#include "storage/TextConv.h"
#include "win/Registry.h"
#include "win/WindowDpi.h"

namespace tapistro {

TScreenSize PrimaryScreenSize()
{
    // A thread that is not DPI aware would be told a screen shrunk by the scale.
    TPhysicalPixelsScope physical;
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    const RECT& area = info.rcMonitor;
    if (area.right <= area.left || area.bottom <= area.top) return TRUE;
    auto& monitors = *reinterpret_cast<std::vector<TMonitorArea>*>(list);
    const TMonitorArea added{static_cast<std::int32_t>(area.left), static_cast<std::int32_t>(area.top),
                             static_cast<std::uint32_t>(area.right - area.left),
                             static_cast<std::uint32_t>(area.bottom - area.top)};
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), added);
    else
        monitors.push_back(added);
    return TRUE;
}

// The areas in physical pixels, whatever the calling thread's DPI awareness.
class TSystemDesktopMonitors final : public TDesktopMonitors {
public:
    std::vector<TMonitorArea> Monitors() const override
    {
        TPhysicalPixelsScope physical;
        std::vector<TMonitorArea> monitors;
        EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
        if (monitors.empty()) {
            const TScreenSize screen = PrimaryScreenSize();
            monitors.push_back(
                {0, 0, static_cast<std::uint32_t>(screen.width), static_cast<std::uint32_t>(screen.height)});
        }
        return monitors;
    }

    std::uint32_t BackgroundColour() const override
    {
        const COLORREF colour = GetSysColor(COLOR_DESKTOP);
        return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
    }
};

}  // namespace

TDesktopMonitors& SystemMonitors()
{
    static TSystemDesktopMonitors monitors;
    return monitors;
}

void SetDesktopWallpaper(const std::u16string& bitmapPath, TPlacement placement)
{
    if (TOwnedRegKey desktop = OpenUserKey(kDesktopKeyPath, KEY_SET_VALUE)) {
        const TDesktopStyle style = DesktopStyleOf(placement);
        WriteStringValue(desktop.Get(), u"Wallpaper", bitmapPath);
        WriteStringValue(desktop.Get(), u"WallpaperStyle", style.wallpaperStyle);
        WriteStringValue(desktop.Get(), u"TileWallpaper", style.tileWallpaper);
    }
    // The path itself, not a null one: newer systems read a null path as "the default
    // wallpaper". Without SPIF_UPDATEINIFILE the system keeps the values written above.
    std::wstring path = ToWide(bitmapPath);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDCHANGE);
}

}  // namespace tapistro
