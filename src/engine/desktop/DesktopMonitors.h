// The monitors the wallpaper covers, as the engine sees them.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/DesktopCanvas.h"

namespace tapistro {

class TDesktopMonitors {
public:
    virtual ~TDesktopMonitors() = default;
    // Every monitor of the desktop in physical pixels, the primary one first.
    virtual std::vector<TMonitorArea> Monitors() const = 0;
    // The desktop's background colour (red, green, blue), which shows beside a fitted
    // picture.
    virtual std::uint32_t BackgroundColour() const = 0;
};

#ifdef _WIN32
// The system's monitors and desktop colour.
TDesktopMonitors& SystemMonitors();
#endif

}  // namespace tapistro
