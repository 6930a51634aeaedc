// The one bitmap that shows on every monitor: the desktop's wallpaper is tiled from the
// primary monitor's top-left corner (the origin of the desktop's coordinates), so a tile
// the size of the box around all monitors, its columns and rows turned round by the box's
// offset from that corner, puts on each monitor exactly the pixels drawn for it, also for
// monitors left of or above the primary one.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/Picture.h"

namespace tapistro {

// A monitor's place in the desktop's coordinates, in physical pixels: the primary monitor's
// top-left corner is (0, 0).
struct TMonitorArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The box around all monitors.
struct TDesktopBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

TDesktopBox BoxAround(const std::vector<TMonitorArea>& monitors);

// Where a monitor's pixels go in a bitmap of the box's size laid out as the desktop is
// (before TurnForTiling): its offset from the box's top-left corner.
struct TCanvasPoint {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};
TCanvasPoint PlaceInBox(const TDesktopBox& box, const TMonitorArea& monitor);

// Turns a bitmap of the box's size, laid out as the desktop is, into the tile: desktop
// point (x, y) ends at column x mod width and row y mod height. In place.
void TurnForTiling(const TDesktopBox& box, TBitmap& canvas);

}  // namespace tapistro
