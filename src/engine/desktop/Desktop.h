// The current user's desktop wallpaper (Windows only).
#pragma once

#ifdef _WIN32

#include <string>

#include "engine/model/Placement.h"

namespace tapistro {

inline constexpr std::u16string_view kDesktopKeyPath = u"Control Panel\\Desktop";

struct TScreenSize {
    int width = 0;
    int height = 0;
};
// The primary screen's whole size in its physical pixels, at any DPI and awareness.
TScreenSize PrimaryScreenSize();

// Writes "Wallpaper", "WallpaperStyle" and "TileWallpaper" under HKCU\Control Panel\Desktop
// (nothing when the key cannot be opened; it is never created), then asks the system to
// load the wallpaper and tell every window. A value the system refuses raises EWideError
// "Failed to set data for '<name>'".
void SetDesktopWallpaper(const std::u16string& bitmapPath, TPlacement placement);

}  // namespace tapistro

#endif
