// A desktop drawn for every monitor, put on the monitors: through the system's per-monitor
// wallpaper where there is one (Windows 8 and later), each monitor its own picture at its
// exact size; else as one tiled bitmap laid out for the point the system tiles it from
// (Windows only).
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/Placement.h"
#include "engine/desktop/WallpaperSystem.h"
#include "imaging/DesktopCanvas.h"
#include "imaging/Picture.h"

namespace tapistro {

struct TDrawnDesktop {
    std::vector<TMonitorArea> monitors;  // the primary first
    TDesktopBox box;                     // around them
    TBitmap canvas;                      // the box's size, laid out as the desktop is
};

// Windows 7 shows no wallpaper wider or higher than this (support article 2724530).
inline constexpr std::uint32_t kWindows7LargestWallpaper = 8192;

// Shows the desktop drawn for Fill, Fit (a picture per monitor) or Span (one over the box)
// through the system's per-monitor wallpaper, `perMonitor` (null where there is none).
// Each monitor's picture goes in a file of its own in the folder of wallpaperPath: of two names
// a monitor, the one the system says the monitor does not show, so every change gives it a
// path it does not show yet.
// Any failure of the system's per-monitor wallpaper, or monitors other than those drawn,
// leave this change to the tiled bitmap: wallpaperPath set tiled from `anchor` through the
// desktop's values. Raises EFCreateError when a file cannot be written.
void ShowDrawnDesktop(TDrawnDesktop desktop, TPlacement placement, const std::u16string& wallpaperPath,
                      TMonitorWallpaper* perMonitor, TTileAnchor anchor);

}  // namespace tapistro

#endif
