#include "engine/desktop/DrawnDesktop.h"

#include <algorithm>
#include <optional>

#include "engine/desktop/Desktop.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"

namespace tapistro {

namespace {

// Of a monitor's two files, the one it does not show now (`shown`, as the system names it).
// Whether the system loads a file again when it is set anew under the path it shows is not
// documented, so a change never gives it that path; two names a monitor keep the folder from
// growing. The system is asked rather than the files' times: a clock set back, or a file
// system keeping times to two seconds, makes the file shown look the older one.
std::u16string NextPicturePath(const std::u16string& folder, std::u16string_view slot, std::u16string_view shown)
{
    const std::u16string first = folder + u"\\wallpaper-" + std::u16string(slot) + u"a.bmp";
    if (!SameText(shown, first)) return first;
    return folder + u"\\wallpaper-" + std::u16string(slot) + u"b.bmp";
}

// For each monitor the system lists, the drawn monitor of the same area; nothing when a
// monitor of either side has none: one came or went since the drawing was planned. (Two
// listed monitors may share one area: a display shown on two screens.)
std::optional<std::vector<std::size_t>> DrawnMonitorOfEach(const std::vector<TWallpaperMonitor>& listed,
                                                           const std::vector<TMonitorArea>& drawn)
{
    std::vector<std::size_t> drawnOf;
    std::vector<bool> matched(drawn.size(), false);
    for (const TWallpaperMonitor& monitor : listed) {
        const auto same = std::find(drawn.begin(), drawn.end(), monitor.area);
        if (same == drawn.end()) return std::nullopt;
        drawnOf.push_back(static_cast<std::size_t>(same - drawn.begin()));
        matched[drawnOf.back()] = true;
    }
    if (std::find(matched.begin(), matched.end(), false) != matched.end()) return std::nullopt;
    return drawnOf;
}

// The picture file the system shows on a drawn monitor, asked of the first listed monitor of
// its area: one listed twice (a display shown on two screens) was given one picture.
std::u16string ShownOnDrawn(std::size_t drawnIndex, const std::vector<TWallpaperMonitor>& listed,
                            const std::vector<std::size_t>& drawnOf, TMonitorWallpaper& wallpaper)
{
    const auto first = std::find(drawnOf.begin(), drawnOf.end(), drawnIndex);
    return wallpaper.Wallpaper(listed[static_cast<std::size_t>(first - drawnOf.begin())].id);
}

// Under DWPOS_FILL a picture of the monitor's exact size is shown pixel for pixel, as under
// Center, Fit or Stretch; Fill also keeps a monitor covered, without bars, should its size
// change before the drawing for the new size is set.
bool ShowEachMonitorsOwn(const TDrawnDesktop& desktop, const std::vector<TWallpaperMonitor>& listed,
                         const std::vector<std::size_t>& drawnOf, const std::u16string& folder,
                         TMonitorWallpaper& wallpaper)
{
    std::vector<std::u16string> paths;
    for (std::size_t index = 0; index < desktop.monitors.size(); ++index) {
        const TMonitorArea& monitor = desktop.monitors[index];
        paths.push_back(NextPicturePath(folder, FormatNumber(static_cast<std::int32_t>(index + 1)),
                                        ShownOnDrawn(index, listed, drawnOf, wallpaper)));
        WriteBmpFile(CutRegion(desktop.canvas, PlaceInBox(desktop.box, monitor), monitor.width, monitor.height),
                     paths.back());
    }
    if (!wallpaper.SetPosition(TWallpaperPosition::Fill)) return false;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (!wallpaper.SetWallpaper(listed[index].id, paths[drawnOf[index]])) return false;
    }
    return true;
}

// DWPOS_SPAN covers the box around the monitors with one picture: one of the box's size is
// shown pixel for pixel. Every monitor shows the one picture: the first listed tells which.
bool ShowSpanned(const TDrawnDesktop& desktop, const std::vector<TWallpaperMonitor>& listed,
                 const std::u16string& folder, TMonitorWallpaper& wallpaper)
{
    const std::u16string path = NextPicturePath(folder, u"span", wallpaper.Wallpaper(listed.front().id));
    WriteBmpFile(desktop.canvas, path);
    return wallpaper.SetPosition(TWallpaperPosition::Span) && wallpaper.SetWallpaper(u"", path);
}

bool ShowPerMonitor(const TDrawnDesktop& desktop, TPlacement placement, const std::u16string& folder,
                    TMonitorWallpaper& wallpaper)
{
    const std::optional<std::vector<TWallpaperMonitor>> listed = wallpaper.Monitors();
    if (!listed) return false;
    const std::optional<std::vector<std::size_t>> drawnOf = DrawnMonitorOfEach(*listed, desktop.monitors);
    if (!drawnOf) return false;
    if (placement == TPlacement::Span) return ShowSpanned(desktop, *listed, folder, wallpaper);
    return ShowEachMonitorsOwn(desktop, *listed, *drawnOf, folder, wallpaper);
}

// The one bitmap, tiled from the system's anchor. Windows 7 (the primary's corner) shows
// nothing of a bitmap past its largest side: the primary's picture alone is tiled there.
void ShowTiled(TDrawnDesktop& desktop, TPlacement placement, const std::u16string& wallpaperPath, TTileAnchor anchor)
{
    const bool tooLarge =
        desktop.box.width > kWindows7LargestWallpaper || desktop.box.height > kWindows7LargestWallpaper;
    if (anchor == TTileAnchor::PrimaryCorner && tooLarge) {
        const TMonitorArea& primary = desktop.monitors.front();
        WriteBmpFile(CutRegion(desktop.canvas, PlaceInBox(desktop.box, primary), primary.width, primary.height),
                     wallpaperPath);
    } else {
        TurnForTiling(desktop.box, anchor, desktop.canvas);
        WriteBmpFile(desktop.canvas, wallpaperPath);
    }
    SetDesktopWallpaper(wallpaperPath, placement);
}

}  // namespace

void ShowDrawnDesktop(TDrawnDesktop desktop, TPlacement placement, const std::u16string& wallpaperPath,
                      TMonitorWallpaper* perMonitor, TTileAnchor anchor)
{
    if (perMonitor && ShowPerMonitor(desktop, placement, FolderOf(wallpaperPath), *perMonitor)) return;
    ShowTiled(desktop, placement, wallpaperPath, anchor);
}

}  // namespace tapistro
