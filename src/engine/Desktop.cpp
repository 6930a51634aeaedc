#include "engine/Desktop.h"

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

void SetDesktopWallpaper(const std::u16string& bitmapPath, TPlacement placement)
{
    if (OwnedRegKey desktop = OpenUserKey(kDesktopKeyPath, KEY_SET_VALUE)) {
        const TDesktopStyle style = DesktopStyleOf(placement);
        WriteStringValue(desktop.Get(), u"Wallpaper", bitmapPath);
        WriteStringValue(desktop.Get(), u"WallpaperStyle", style.WallpaperStyle);
        WriteStringValue(desktop.Get(), u"TileWallpaper", style.TileWallpaper);
    }
    // The path itself, not a null one: newer systems read a null path as "the default
    // wallpaper". Without SPIF_UPDATEINIFILE the system keeps the values written above.
    std::wstring path = ToWide(bitmapPath);
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_SENDCHANGE);
}

}  // namespace tapistro
