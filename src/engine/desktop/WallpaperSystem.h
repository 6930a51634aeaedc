// The system's two ways of showing a desktop drawn for every monitor, as the draw thread
// sees them. From Windows 8 on the shell takes a picture per monitor (IDesktopWallpaper);
// where it does not (Windows 7, Wine, a policy, a failure), one tiled bitmap shows on all,
// laid out for the point the system's version tiles it from. Behind this class so that the
// engine's use of both is tested with fakes (Windows only).
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/DesktopCanvas.h"

namespace tapistro {

// A monitor as the system's per-monitor wallpaper names it.
struct TWallpaperMonitor {
    std::u16string id;  // the monitor's device path
    TMonitorArea area;  // in physical pixels
};

// How the system places the pictures it is given: a picture of a monitor's exact size shows
// pixel for pixel under both.
enum class TWallpaperPosition {
    Fill,  // each monitor's picture covers that monitor
    Span,  // one picture covers the box around all monitors
};

// Whether Windows' own slideshow (Settings > Personalization > Background: Slideshow) runs:
// it replaces the program's pictures on its own schedule.
enum class TSystemSlideshow {
    Unknown,  // the system could not tell (no such interface, or its call failed)
    Off,
    Runs,
};

// What the flags of IDesktopWallpaper::GetStatus (DESKTOP_SLIDESHOW_STATE) say.
TSystemSlideshow SystemSlideshowOfFlags(std::uint32_t flags);

// One drawing's use of the system's per-monitor wallpaper, made and used on the draw thread.
// False or nothing: the call failed.
class TMonitorWallpaper {
public:
    virtual ~TMonitorWallpaper() = default;
    // Unknown when the call fails.
    virtual TSystemSlideshow Slideshow() = 0;
    // The monitors attached now (the system also keeps pictures for detached ones).
    virtual std::optional<std::vector<TWallpaperMonitor>> Monitors() = 0;
    // Sets it only when the system's differs: setting it draws every monitor's picture again.
    virtual bool SetPosition(TWallpaperPosition position) = 0;
    // The picture file the monitor of the ID shows now; empty when the call fails.
    virtual std::u16string Wallpaper(const std::u16string& monitorID) = 0;
    // The picture file for the monitor of the ID; an empty ID: for every monitor.
    virtual bool SetWallpaper(const std::u16string& monitorID, const std::u16string& path) = 0;
};

class TWallpaperSystem {
public:
    virtual ~TWallpaperSystem() = default;
    // Where the system starts a tiled wallpaper.
    virtual TTileAnchor TileAnchor() const = 0;
    // The per-monitor wallpaper for one drawing, on the calling thread; null where the
    // system has none.
    virtual std::unique_ptr<TMonitorWallpaper> OpenMonitorWallpaper() = 0;
};

// The anchor of a Windows version: the primary monitor's corner before 6.2 (Windows 8).
TTileAnchor TileAnchorOfWindows(std::uint32_t major, std::uint32_t minor);

// The running system's: its true version, and IDesktopWallpaper where there is one.
TWallpaperSystem& SystemWallpaper();

}  // namespace tapistro

#endif
