// From Windows 8 on, each monitor gets its own picture through the system's per-monitor
// wallpaper (a fake here: Wine has none), and any failure of it leaves the change to the
// tiled bitmap.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "MonitorsFixture.h"
#include "engine/desktop/Desktop.h"
#include "engine/model/Placement.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"
#include "win/Win32Handles.h"

namespace tapistro::test {
namespace {

// The primary, one left of and above it, and a portrait one on the right, listed by the
// system in another order than the desktop's.
const std::vector<TMonitorArea> kThreeMonitors = {{0, 0, 80, 60}, {-64, -40, 64, 40}, {80, 10, 40, 70}};
const std::vector<TWallpaperMonitor> kThreeListed = {
    {u"\\\\?\\DISPLAY#PORTRAIT", kThreeMonitors[2]},
    {u"\\\\?\\DISPLAY#PRIMARY", kThreeMonitors[0]},
    {u"\\\\?\\DISPLAY#LEFT", kThreeMonitors[1]},
};

class MonitorWallpaperTest : public MonitorsTest {
protected:
    void SetUp() override
    {
        MonitorsTest::SetUp();
        wallpaperSystem.anchor = TTileAnchor::BoxCorner;
        wallpaperSystem.perMonitor = true;
        monitors.areas = kThreeMonitors;
        wallpaperSystem.listed = kThreeListed;
    }

    // Each listed monitor's picture is of its exact size and all of one flat picture's colour:
    // that picture's ID, or 0.
    std::vector<std::int32_t> PicturesSetFor(const std::vector<TWallpaperMonitor>& listed) const
    {
        std::vector<std::int32_t> ids;
        for (const TWallpaperMonitor& monitor : listed) {
            const auto set = wallpaperSystem.wallpapers.find(monitor.id);
            if (set == wallpaperSystem.wallpapers.end()) {
                ids.push_back(0);
                continue;
            }
            const TBitmap picture = Decoded(set->second);
            EXPECT_EQ(picture.width, monitor.area.width);
            EXPECT_EQ(picture.height, monitor.area.height);
            const TColour colour = ColourAt(picture, 0, 0);
            for (std::uint32_t row = 0; row < picture.height; ++row) {
                for (std::uint32_t column = 0; column < picture.width; ++column)
                    EXPECT_EQ(ColourAt(picture, column, row), colour) << column << "," << row;
            }
            ids.push_back(FlatPictureOf(colour));
        }
        return ids;
    }

    // One of the two files of a listed monitor: "a" or "b" (kThreeListed's drawn number).
    std::u16string PicturePath(const TWallpaperMonitor& monitor, std::u16string_view end) const
    {
        const auto drawn = std::find(kThreeMonitors.begin(), kThreeMonitors.end(), monitor.area);
        const std::int32_t number = static_cast<std::int32_t>(drawn - kThreeMonitors.begin()) + 1;
        return dataFolder + u"\\wallpaper-" + FormatNumber(number) + std::u16string(end) + u".bmp";
    }

    // A file whose last write is `seconds` after a fixed time, whatever the clock says now.
    static void WriteWithTime(const std::u16string& path, std::int64_t seconds)
    {
        WriteFileBytes(path, "an earlier picture");
        TOwnedKernelHandle file(
            CreateFileW(ToWide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        constexpr std::uint64_t kTicksASecond = 10'000'000;
        constexpr std::uint64_t kFixedSeconds = 13'000'000'000;  // from 1601, in 2012
        const std::uint64_t ticks = (kFixedSeconds + static_cast<std::uint64_t>(seconds)) * kTicksASecond;
        const FILETIME written{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
        ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));
    }

    // The data folder's files other than settings.ini and the deck.
    std::set<std::u16string> PictureFiles() const
    {
        std::set<std::u16string> names;
        TSearchRecW found;
        for (std::uint32_t status = StartSearch(dataFolder + u"\\*.bmp", faAnyFile, found); status == 0;
             status = ContinueSearch(found))
            names.insert(found.entryName);
        return names;
    }
};

TEST_F(MonitorWallpaperTest, EachMonitorIsGivenItsOwnPictureAtItsExactSize)
{
    AddFlatPictures(3);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    ASSERT_TRUE(ApplyWallpaper(1));

    EXPECT_EQ(wallpaperSystem.position, TWallpaperPosition::Fill);
    // Listed: the portrait monitor (the third drawn), the primary, the left one (the second).
    EXPECT_EQ(PicturesSetFor(kThreeListed), (std::vector<std::int32_t>{3, 1, 2}));
    for (const auto& [id, path] : wallpaperSystem.wallpapers)
        EXPECT_EQ(FolderOf(path), dataFolder) << "beside wallpaper.bmp";
    EXPECT_FALSE(HasFile(engine.WallpaperPath())) << "no tiled bitmap";
    EXPECT_EQ(StoredText(u"Main", u"MonitorPictures"), u"1,2,3");
    EXPECT_EQ(engine.CurrentID(), 1);
}

// Whatever the files' times say, each monitor is given the one of its two files that the
// system does not say it shows, with the change's picture in it.
TEST_F(MonitorWallpaperTest, EachMonitorIsGivenTheOneOfItsTwoFilesTheSystemDoesNotShow)
{
    AddFlatPictures(4);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    const struct {
        const char* name;
        std::u16string_view shown;  // the name's end each monitor shows: a, b, or none
        std::int64_t aWritten, bWritten;
        bool upperCase = false;  // the system names it in capitals
        bool askingFails = false;
    } cases[] = {
        {"no file of its own", u"", 10, 20},           {"a, written last", u"a", 20, 10},
        {"a, the clock set back since", u"a", 10, 20}, {"b, written last", u"b", 10, 20},
        {"b, the clock set back since", u"b", 20, 10}, {"a, both written in the same two seconds", u"a", 10, 10},
        {"a, named in capitals", u"a", 10, 20, true},  {"the system cannot tell", u"a", 10, 20, false, true},
    };
    for (const auto& aCase : cases) {
        wallpaperSystem.wallpapers.clear();
        wallpaperSystem.askingShownFails = aCase.askingFails;
        std::map<std::u16string, std::u16string> shownBefore;
        for (const TWallpaperMonitor& monitor : kThreeListed) {
            const std::u16string a = PicturePath(monitor, u"a"), b = PicturePath(monitor, u"b");
            WriteWithTime(a, aCase.aWritten);
            WriteWithTime(b, aCase.bWritten);
            const std::u16string shown = aCase.shown.empty() ? u"" : PicturePath(monitor, aCase.shown);
            wallpaperSystem.shown[monitor.id] = shownBefore[monitor.id] = aCase.upperCase ? FoldCase(shown) : shown;
        }

        ASSERT_TRUE(ChangeWallpaper()) << aCase.name;
        for (const TWallpaperMonitor& monitor : kThreeListed) {
            const std::u16string& set = wallpaperSystem.wallpapers[monitor.id];
            EXPECT_TRUE(set == PicturePath(monitor, u"a") || set == PicturePath(monitor, u"b"))
                << aCase.name << ": " << Utf16ToUtf8(set);
            if (!aCase.askingFails) {
                EXPECT_FALSE(SameText(set, shownBefore[monitor.id])) << aCase.name;
            }
        }
        const std::vector<std::int32_t>& drawn = engine.MonitorPictures();
        ASSERT_EQ(drawn.size(), 3u) << aCase.name;
        EXPECT_EQ(PicturesSetFor(kThreeListed), (std::vector<std::int32_t>{drawn[2], drawn[0], drawn[1]}))
            << aCase.name;
    }
    EXPECT_EQ(PictureFiles().size(), 6u) << "two files a monitor";
}

TEST_F(MonitorWallpaperTest, SpanIsOnePictureOfTheWholeBoxForEveryMonitor)
{
    monitors.areas = {{0, 0, 100, 50}, {-100, 0, 100, 50}};
    wallpaperSystem.listed = {{u"A", monitors.areas[0]}, {u"B", monitors.areas[1]}};
    AddDrawnPicture(u"halves.bmp", 400, 100,
                    [](std::uint32_t x, std::uint32_t) { return x < 200 ? 0xFF0000 : 0x0000FF; });
    engine.SetPlacement(TPlacement::Span);
    ASSERT_TRUE(ApplyWallpaper(1));

    EXPECT_EQ(wallpaperSystem.position, TWallpaperPosition::Span);
    ASSERT_EQ(wallpaperSystem.wallpapers.size(), 1u);
    ASSERT_EQ(wallpaperSystem.wallpapers.begin()->first, u"") << "one picture for every monitor";
    const TBitmap spanned = Decoded(wallpaperSystem.wallpapers.begin()->second);
    EXPECT_EQ(spanned.width, 200u);
    EXPECT_EQ(spanned.height, 50u);
    // Laid out as the desktop is: the left monitor shows the picture's left half.
    EXPECT_EQ(ColourAt(spanned, 50, 25), 0xFF0000u);
    EXPECT_EQ(ColourAt(spanned, 150, 25), 0x0000FFu);
    EXPECT_EQ(StoredText(u"Main", u"MonitorPictures"), u"1");
}

// Every monitor shows the one spanned file: the first listed says which, whatever the times.
TEST_F(MonitorWallpaperTest, SpanWritesTheFileTheFirstListedMonitorDoesNotShow)
{
    monitors.areas = {{0, 0, 100, 50}, {-100, 0, 100, 50}};
    wallpaperSystem.listed = {{u"LEFT", monitors.areas[1]}, {u"PRIMARY", monitors.areas[0]}};
    AddFlatPictures(1);
    engine.SetPlacement(TPlacement::Span);
    const std::u16string a = dataFolder + u"\\wallpaper-spana.bmp";
    const std::u16string b = dataFolder + u"\\wallpaper-spanb.bmp";
    WriteWithTime(a, 20);
    WriteWithTime(b, 10);  // the clock was set back since b was written
    wallpaperSystem.shown = {{u"LEFT", b}, {u"PRIMARY", a}};

    ASSERT_TRUE(ApplyWallpaper(1));
    EXPECT_EQ(wallpaperSystem.wallpapers[u""], a);
    EXPECT_EQ(Decoded(a).width, 200u) << "the change's picture";
    ASSERT_TRUE(ApplyWallpaper(1));
    EXPECT_EQ(wallpaperSystem.wallpapers[u""], b);
}

TEST_F(MonitorWallpaperTest, AMonitorThatCameIsGivenAPictureWhenTheDisplayChangeRedraws)
{
    monitors.areas = {kThreeMonitors[0], kThreeMonitors[1]};
    wallpaperSystem.listed = {kThreeListed[1], kThreeListed[2]};
    AddFlatPictures(4);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    ASSERT_TRUE(ApplyWallpaper(2));
    EXPECT_EQ(PicturesSetFor(kThreeListed), (std::vector<std::int32_t>{0, 2, 3}));

    monitors.areas = kThreeMonitors;
    wallpaperSystem.listed = kThreeListed;
    DisplayChanged();
    EXPECT_EQ(PicturesSetFor(kThreeListed), (std::vector<std::int32_t>{4, 2, 3}));
    EXPECT_EQ(engine.MonitorPictures(), (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(engine.CurrentID(), 2);
}

// The system lists other monitors than were drawn (one came or went since the drawing was
// planned), or one of its calls fails: the change still shows, as the tiled bitmap laid out
// from the box's corner, with no error, and the pictures it records are those drawn.
TEST_F(MonitorWallpaperTest, AnyFailureOfTheSystemsPerMonitorWallpaperLeavesTheChangeToTheTiledBitmap)
{
    AddFlatPictures(3);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    const struct {
        const char* name;
        std::function<void(TFakeWallpaperSystem&)> fault;
    } faults[] = {
        {"no per-monitor wallpaper", [](TFakeWallpaperSystem& system) { system.perMonitor = false; }},
        {"the monitors cannot be listed", [](TFakeWallpaperSystem& system) { system.listingFails = true; }},
        {"a monitor went", [](TFakeWallpaperSystem& system) { system.listed.pop_back(); }},
        {"a monitor came",
         [](TFakeWallpaperSystem& system) {
             system.listed.push_back({u"NEW", {200, 0, 30, 30}});
         }},
        {"the position is refused", [](TFakeWallpaperSystem& system) { system.positionFails = true; }},
        {"the last monitor's picture is refused",
         [](TFakeWallpaperSystem& system) { system.failingID = kThreeListed.back().id; }},
    };
    for (const auto& fault : faults) {
        wallpaperSystem = TFakeWallpaperSystem{};
        wallpaperSystem.anchor = TTileAnchor::BoxCorner;
        wallpaperSystem.perMonitor = true;
        wallpaperSystem.listed = kThreeListed;
        fault.fault(wallpaperSystem);
        DeleteFileW(ToWide(engine.WallpaperPath()).c_str());
        WriteUserValue(kDesktopKeyPath, u"TileWallpaper", u"0");

        ASSERT_TRUE(ApplyWallpaper(1)) << fault.name;
        EXPECT_EQ(PicturesShown(), (std::vector<std::int32_t>{1, 2, 3})) << fault.name;
        EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"TileWallpaper"), u"1") << fault.name;
        EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"Wallpaper"), engine.WallpaperPath()) << fault.name;
        EXPECT_EQ(engine.MonitorPictures(), (std::vector<std::int32_t>{1, 2, 3})) << fault.name;
    }
}

TEST_F(MonitorWallpaperTest, CenterTileStretchAndAutomaticLeaveThePlacingToTheSystemAsBefore)
{
    AddFlatPictures(1);
    for (const TPlacement placement :
         {TPlacement::Center, TPlacement::Tile, TPlacement::Stretch, TPlacement::Automatic}) {
        engine.SetPlacement(placement);
        ASSERT_TRUE(ApplyWallpaper(1));
        EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"Wallpaper"), engine.WallpaperPath());
        EXPECT_EQ(Wallpaper().width, 64u) << "the picture itself";
    }
    EXPECT_FALSE(wallpaperSystem.position);
    EXPECT_TRUE(wallpaperSystem.wallpapers.empty());
}

}  // namespace
}  // namespace tapistro::test
