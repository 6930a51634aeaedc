// The one tiled bitmap where the system takes no picture per monitor: laid out for the
// primary's corner up to Windows 7 and for the box's corner from Windows 8 on, and the
// primary's picture alone where Windows 7 would show nothing.
#include <string>
#include <utility>

#include "MonitorsFixture.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/DrawnDesktop.h"
#include "engine/model/Placement.h"

namespace tapistro::test {
namespace {

// Checks where the pixels of the one wallpaper bitmap land for each monitor, under both tile
// anchors. The tests put monitor rectangles and an anchor into the fixture's fakes, apply picture
// 1 and read the resulting bitmap back through OnMonitor, which is told a monitor and a point on
// it. The layouts are tables, so a new arrangement needs only a row, with the primary at 0,0 as
// its first area. The last test needs no engine and checks only how a Windows version is mapped to
// an anchor.
struct TLayout {
    const char* name;
    std::vector<TMonitorArea> areas;  // the primary first
};

// Areas left of or above the primary have negative coordinates, and these tell the two anchors
// apart. In the second layout the box runs from -64 to 80 and from -40 to 60, so it is 144 by 100.
// Tiled from the primary's corner, the second monitor's corner comes from bitmap pixel 144 - 64 =
// 80, 100 - 40 = 60; tiled from the box's corner, it comes from pixel 0, 0.
const TLayout kLayouts[] = {
    {"two side by side", {{0, 0, 80, 60}, {80, 0, 80, 60}}},
    {"one left of and above the primary", {{0, 0, 80, 60}, {-64, -40, 64, 40}}},
    {"a portrait one right of the primary, higher", {{0, 0, 80, 60}, {80, -20, 40, 70}}},
    // A 150 % primary beside a 100 % monitor: their physical sizes.
    {"two DPIs, the smaller left and lower", {{0, 0, 120, 68}, {-80, 20, 80, 45}}},
    {"three, the primary in the middle", {{0, 0, 80, 60}, {-64, -40, 64, 40}, {80, 10, 40, 70}}},
};

const std::pair<TTileAnchor, const char*> kAnchors[] = {
    {TTileAnchor::PrimaryCorner, "Windows 7"},
    {TTileAnchor::BoxCorner, "Windows 8 and later"},
};

TEST_F(MonitorsTest, EachMonitorShowsItsOwnPictureWhereTheSystemTilesTheBitmapFrom)
{
    // As many pictures as the largest layout has monitors, so that no two monitors of a layout
    // share a colour.
    AddFlatPictures(3);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    for (const auto& [anchor, system] : kAnchors) {
        wallpaperSystem.anchor = anchor;
        for (const TLayout& layout : kLayouts) {
            const std::string name = std::string(system) + ", " + layout.name;
            monitors.areas = layout.areas;
            // Starting from picture 1 on each pass keeps the expected colour of a monitor equal to
            // its index in the palette, whatever the pass before showed.
            ASSERT_TRUE(ApplyWallpaper(1)) << name;
            const TBitmap wallpaper = Wallpaper();
            EXPECT_EQ(wallpaper.width, BoxAround(layout.areas).width) << name;
            for (std::size_t monitor = 0; monitor < layout.areas.size(); ++monitor) {
                const TMonitorArea& area = layout.areas[monitor];
                // The four corners and the centre: a bitmap shifted by even one pixel would bring
                // a neighbour's colour or the background to some corner.
                for (const auto& [x, y] : {std::pair<std::int64_t, std::int64_t>{0, 0},
                                           {area.width - 1, 0},
                                           {0, area.height - 1},
                                           {area.width - 1, area.height - 1},
                                           {area.width / 2, area.height / 2}})
                    ASSERT_EQ(OnMonitor(wallpaper, monitor, x, y), kPalette[monitor])
                        << name << ": monitor " << monitor << " at " << x << "," << y;
            }
            // Without tiling the system would not repeat the bitmap, and the parts wrapped round
            // for monitors left of or above the primary would not reach them.
            EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"TileWallpaper"), u"1") << name;
            EXPECT_EQ(engine.MonitorPictures().size(), layout.areas.size()) << name;
        }
    }
}

// Past 8192 pixels a side Windows 7 shows no wallpaper at all: there the primary keeps its
// own picture; Windows 8 and later show the whole desktop.
TEST_F(MonitorsTest, OnWindows7ADesktopPastItsLargestWallpaperShowsThePrimarysPictureAlone)
{
    AddFlatPictures(2);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    // Each box is one pixel past the limit on one side only: 8093 + 100 = 8193 wide, then 40 +
    // 8153 = 8193 high.
    const TLayout tooLarge[] = {
        {"too wide", {{0, 0, 100, 50}, {-8093, 0, 8093, 50}}},
        {"too high", {{0, 0, 60, 40}, {0, 40, 60, 8153}}},
    };
    for (const TLayout& layout : tooLarge) {
        monitors.areas = layout.areas;
        const TDesktopBox box = BoxAround(layout.areas);
        ASSERT_GT(std::max(box.width, box.height), kWindows7LargestWallpaper) << layout.name;

        wallpaperSystem.anchor = TTileAnchor::PrimaryCorner;
        ASSERT_TRUE(ApplyWallpaper(1)) << layout.name;
        TBitmap wallpaper = Wallpaper();
        EXPECT_EQ(wallpaper.width, layout.areas[0].width) << layout.name;
        EXPECT_EQ(wallpaper.height, layout.areas[0].height) << layout.name;
        EXPECT_EQ(OnMonitor(wallpaper, 0, 0, 0), kPalette[0]) << layout.name;
        EXPECT_EQ(OnMonitor(wallpaper, 0, layout.areas[0].width - 1, layout.areas[0].height - 1), kPalette[0]);
        // The engine still records a picture for each monitor, though the bitmap holds only the
        // primary's.
        EXPECT_EQ(engine.MonitorPictures(), (std::vector<std::int32_t>{1, 2})) << layout.name;

        wallpaperSystem.anchor = TTileAnchor::BoxCorner;
        ASSERT_TRUE(ApplyWallpaper(1)) << layout.name;
        wallpaper = Wallpaper();
        EXPECT_EQ(wallpaper.width, box.width) << layout.name;
        EXPECT_EQ(wallpaper.height, box.height) << layout.name;
        EXPECT_EQ(PicturesShown(), (std::vector<std::int32_t>{1, 2})) << layout.name;
    }
}

TEST(TileAnchorOfWindows, ThePrimarysCornerUpToWindows7AndTheBoxsCornerFromWindows8)
{
    // The change lies between 6.1 and 6.2. The 10.0 row shows that the minor number counts only
    // within major 6, as 0 is below 2 there too.
    const struct {
        std::uint32_t major, minor;
        TTileAnchor anchor;
    } versions[] = {
        {6, 0, TTileAnchor::PrimaryCorner},  // Vista
        {6, 1, TTileAnchor::PrimaryCorner},  // 7
        {6, 2, TTileAnchor::BoxCorner},      // 8
        {6, 3, TTileAnchor::BoxCorner},      // 8.1
        {10, 0, TTileAnchor::BoxCorner},     // 10 and 11
    };
    for (const auto& version : versions)
        EXPECT_EQ(TileAnchorOfWindows(version.major, version.minor), version.anchor)
            << version.major << "." << version.minor;
}

}  // namespace
}  // namespace tapistro::test
