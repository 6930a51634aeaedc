// Fill, Fit and Span drawn for fake monitors, shown through a fake of the system's wallpaper:
// the tiled bitmap from either anchor, or a picture per monitor.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/desktop/DesktopMonitors.h"
#include "engine/desktop/WallpaperSystem.h"
#include "imaging/Picture.h"

namespace tapistro::test {

using TColour = std::uint32_t;  // 0xRRGGBB
inline constexpr TColour kBackground = 0x204060;
inline constexpr TColour kPalette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

class TFakeMonitors final : public TDesktopMonitors {
public:
    std::vector<TMonitorArea> areas;
    std::vector<TMonitorArea> Monitors() const override { return areas; }
    std::uint32_t BackgroundColour() const override { return kBackground; }
};

// Windows 7 by default: tiles from the primary's corner, no picture per monitor.
class TFakeWallpaperSystem final : public TWallpaperSystem {
public:
    // What the system is.
    TTileAnchor anchor = TTileAnchor::PrimaryCorner;
    bool perMonitor = false;                // it has IDesktopWallpaper
    std::vector<TWallpaperMonitor> listed;  // the monitors it lists
    bool listingFails = false;
    bool positionFails = false;
    std::u16string failingID;  // setting this monitor's picture fails (it went meanwhile)
    // The picture file each monitor shows, by ID: those it was set, or a test's.
    std::map<std::u16string, std::u16string> shown;
    bool askingShownFails = false;  // it cannot tell what a monitor shows
    // Windows' own slideshow; Unknown: asking fails.
    TSystemSlideshow slideshow = TSystemSlideshow::Off;

    // What it was told.
    std::optional<TWallpaperPosition> position;
    std::map<std::u16string, std::u16string> wallpapers;  // the path by monitor ID; "" for all
    int slideshowAsks = 0;

    TTileAnchor TileAnchor() const override { return anchor; }
    std::unique_ptr<TMonitorWallpaper> OpenMonitorWallpaper() override;
};

class MonitorsTest : public EngineTest {
protected:
    void SetUp() override;

    // A picture drawn by `colourAt`, added to the list.
    void AddDrawnPicture(std::u16string_view name, std::uint32_t width, std::uint32_t height,
                         const std::function<TColour(std::uint32_t, std::uint32_t)>& colourAt);
    // The same written in a scratch folder, not added.
    std::u16string WriteDrawnPicture(std::u16string_view folder, std::u16string_view name, std::uint32_t width,
                                     std::uint32_t height,
                                     const std::function<TColour(std::uint32_t, std::uint32_t)>& colourAt);
    void WriteFlatPictures(std::u16string_view folder, int first, int count);
    // Pictures of one colour each, kPalette's in order from `first`.
    void AddFlatPictures(std::size_t count, std::size_t first = 0);

    // A change as the window makes it, its pictures drawn on another thread while the
    // window's thread does `meanwhile`.
    void ChangeWhileDrawing(const std::function<void()>& meanwhile);

    // wallpaper.bmp, or another picture file, decoded.
    TBitmap Wallpaper() const { return Decoded(engine.WallpaperPath()); }
    static TBitmap Decoded(const std::u16string& path);
    static TColour ColourAt(const TBitmap& bitmap, std::int64_t column, std::int64_t row);

    // What the system shows at desktop point (x, y): the bitmap tiled from the fake
    // system's anchor, around the fake monitors.
    TColour ShownAt(const TBitmap& wallpaper, std::int64_t x, std::int64_t y) const;
    // The colour at a point of a monitor, from its top-left corner.
    TColour OnMonitor(const TBitmap& wallpaper, std::size_t monitor, std::int64_t x, std::int64_t y) const;
    // The flat picture each monitor shows from wallpaper.bmp, by its middle pixel.
    std::vector<std::int32_t> PicturesShown() const;
    // The flat picture of a colour (0 for none).
    static std::int32_t FlatPictureOf(TColour colour);

    TFakeMonitors monitors;
    TFakeWallpaperSystem wallpaperSystem;
};

}  // namespace tapistro::test
