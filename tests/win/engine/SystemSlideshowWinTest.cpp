// Windows' own slideshow replaces the program's pictures: each change asks the system (a
// fake here: Wine has no IDesktopWallpaper) whether it runs, and the listener hears of it
// once per run. Not knowing is never an error.
#include <windows.h>

#include "MonitorsFixture.h"
#include "engine/desktop/Desktop.h"
#include "engine/model/Placement.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

const TMonitorArea kOnlyMonitor = {0, 0, 80, 60};

// DESKTOP_SLIDESHOW_STATE's flags as Microsoft's page of IDesktopWallpaper::GetStatus gives them.
constexpr std::uint32_t kEnabled = 0x01;
constexpr std::uint32_t kSlideshow = 0x02;
constexpr std::uint32_t kDisabledByRemoteSession = 0x04;

class SystemSlideshowTest : public MonitorsTest {
protected:
    void SetUp() override
    {
        MonitorsTest::SetUp();
        monitors.areas = {kOnlyMonitor};
        UseSystem(TFakeWallpaperSystem{});
        AddFlatPictures(3);
    }

    // A Windows 8 or later system, with its slideshow as given.
    void UseSystem(TFakeWallpaperSystem system)
    {
        wallpaperSystem = std::move(system);
        wallpaperSystem.anchor = TTileAnchor::BoxCorner;
        wallpaperSystem.perMonitor = true;
        wallpaperSystem.listed = {{u"\\\\?\\DISPLAY#ONLY", kOnlyMonitor}};
    }
};

TEST(SystemSlideshowFlags, OnlyASlideshowChosenAndEnabledAndNotHeldByARemoteSessionRuns)
{
    const struct {
        std::uint32_t flags;
        TSystemSlideshow expected;
    } cases[] = {
        {0, TSystemSlideshow::Off},
        {kEnabled, TSystemSlideshow::Off},
        {kSlideshow, TSystemSlideshow::Off},
        {kEnabled | kSlideshow, TSystemSlideshow::Runs},
        {kEnabled | kSlideshow | kDisabledByRemoteSession, TSystemSlideshow::Off},
    };
    for (const auto& item : cases)
        EXPECT_EQ(SystemSlideshowOfFlags(item.flags), item.expected) << item.flags;
}

TEST_F(SystemSlideshowTest, AChangeWhileItRunsIsToldOnceAndTheNextChangesAreNot)
{
    wallpaperSystem.slideshow = TSystemSlideshow::Runs;
    engine.SetPlacement(TPlacement::Fill);
    ASSERT_TRUE(ChangeWallpaper());
    EXPECT_EQ(listener.systemSlideshowTold, 1);

    ASSERT_TRUE(ChangeWallpaper());
    engine.SetPlacement(TPlacement::Center);
    ASSERT_TRUE(ChangeWallpaper());
    EXPECT_EQ(listener.systemSlideshowTold, 1);
    EXPECT_EQ(wallpaperSystem.slideshowAsks, 3) << "every change asks";
}

// The change asks once the desktop shows it, whichever way it was set.
TEST_F(SystemSlideshowTest, EveryPlacementAsksOnceTheDesktopIsSet)
{
    for (const TPlacement placement : {TPlacement::Automatic, TPlacement::Center, TPlacement::Tile, TPlacement::Stretch,
                                       TPlacement::Fill, TPlacement::Fit, TPlacement::Span}) {
        engine.SetPlacement(placement);
        const int asked = wallpaperSystem.slideshowAsks;
        ASSERT_TRUE(ChangeWallpaper());
        EXPECT_EQ(wallpaperSystem.slideshowAsks, asked + 1) << static_cast<int>(placement);
    }
}

// Off, a failing call and a system without the interface (Windows 7) tell nothing, and the
// change is made and recorded as it is without them; not knowing does not use up the once.
TEST_F(SystemSlideshowTest, NotRunningOrNotKnownTellsNothingAndChangesNothingOfTheChange)
{
    const struct {
        const char* name;
        TSystemSlideshow slideshow;
        bool perMonitor;
        TPlacement placement;
    } cases[] = {
        {"off", TSystemSlideshow::Off, true, TPlacement::Center},
        {"the call fails", TSystemSlideshow::Unknown, true, TPlacement::Center},
        {"the call fails after each monitor's picture", TSystemSlideshow::Unknown, true, TPlacement::Fill},
        {"no interface", TSystemSlideshow::Runs, false, TPlacement::Stretch},
    };
    std::int32_t id = 0;
    for (const auto& item : cases) {
        TFakeWallpaperSystem system;
        system.slideshow = item.slideshow;
        UseSystem(std::move(system));
        wallpaperSystem.perMonitor = item.perMonitor;
        engine.SetPlacement(item.placement);
        WriteUserValue(kDesktopKeyPath, u"Wallpaper", u"");
        id = id % 3 + 1;

        ASSERT_TRUE(ApplyWallpaper(id)) << item.name;
        EXPECT_EQ(engine.CurrentID(), id) << item.name;
        EXPECT_EQ(StoredNumber(u"CurrentID"), id) << item.name;
        if (item.placement == TPlacement::Fill)
            EXPECT_EQ(wallpaperSystem.wallpapers.size(), 1u) << item.name;
        else
            EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"Wallpaper"), engine.WallpaperPath()) << item.name;
        EXPECT_EQ(listener.systemSlideshowTold, 0) << item.name;
    }

    wallpaperSystem.slideshow = TSystemSlideshow::Runs;
    wallpaperSystem.perMonitor = true;
    ASSERT_TRUE(ChangeWallpaper());
    EXPECT_EQ(listener.systemSlideshowTold, 1);
}

}  // namespace
}  // namespace tapistro::test
