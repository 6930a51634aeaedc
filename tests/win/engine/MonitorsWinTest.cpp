// Fill, Fit and Span drawn for every monitor, and a picture of its own on each.
#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <utility>

#include "MonitorsFixture.h"
#include "engine/desktop/Desktop.h"
#include "engine/model/Placement.h"
#include "engine/desktop/WallpaperDraw.h"

namespace tapistro::test {
namespace {

// The primary, one left of and above it, and a portrait one on the right.
const std::vector<TMonitorArea> kThreeMonitors = {{0, 0, 80, 60}, {-64, -40, 64, 40}, {80, 10, 40, 70}};

TEST_F(MonitorsTest, OnePictureIsDrawnForEachMonitorAndTheTileIsTheWholeDesktop)
{
    monitors.areas = kThreeMonitors;
    AddFlatPictures(2);
    engine.SetPlacement(TPlacement::Fill);
    ASSERT_TRUE(ApplyWallpaper(2));
    const TBitmap wallpaper = Wallpaper();
    EXPECT_EQ(wallpaper.width, 64u + 80u + 40u);
    EXPECT_EQ(wallpaper.height, 40u + 80u);
    for (std::size_t monitor = 0; monitor < monitors.areas.size(); ++monitor) {
        const TMonitorArea& area = monitors.areas[monitor];
        for (auto [x, y] : {std::pair<std::int64_t, std::int64_t>{0, 0},
                            {area.width - 1, area.height - 1},
                            {area.width / 2, area.height / 2}})
            EXPECT_EQ(OnMonitor(wallpaper, monitor, x, y), kPalette[1]) << monitor << " at " << x << "," << y;
    }
    EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"TileWallpaper"), u"1");
    EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"WallpaperStyle"), u"0");
    EXPECT_EQ(StoredText(u"Main", u"MonitorPictures"), u"2,2,2");
    EXPECT_EQ(engine.CurrentID(), 2);
}

TEST_F(MonitorsTest, FillCutsTheOverflowAtTheCentreAndFitLeavesBarsOfTheDesktopColour)
{
    // A portrait monitor and a landscape one: a 2:1 picture, red left half, blue right half.
    monitors.areas = {{0, 0, 50, 100}, {50, 0, 100, 100}};
    AddDrawnPicture(u"halves.bmp", 200, 100,
                    [](std::uint32_t x, std::uint32_t) { return x < 100 ? 0xFF0000 : 0x0000FF; });

    engine.SetPlacement(TPlacement::Fill);
    ASSERT_TRUE(ApplyWallpaper(1));
    TBitmap wallpaper = Wallpaper();
    // Portrait Fill: the picture at full height (200 x 100), its middle 50 columns.
    EXPECT_EQ(OnMonitor(wallpaper, 0, 10, 50), 0xFF0000u);
    EXPECT_EQ(OnMonitor(wallpaper, 0, 40, 50), 0x0000FFu);
    // Landscape Fill of a square monitor: again the middle, 100 of 200 columns.
    EXPECT_EQ(OnMonitor(wallpaper, 1, 20, 5), 0xFF0000u);
    EXPECT_EQ(OnMonitor(wallpaper, 1, 80, 95), 0x0000FFu);

    engine.SetPlacement(TPlacement::Fit);
    ASSERT_TRUE(ApplyWallpaper(1));
    wallpaper = Wallpaper();
    // Fit in 50 x 100: the picture at 50 x 25, bars of 37.5 above and below.
    EXPECT_EQ(OnMonitor(wallpaper, 0, 25, 10), kBackground);
    EXPECT_EQ(OnMonitor(wallpaper, 0, 5, 50), 0xFF0000u);
    EXPECT_EQ(OnMonitor(wallpaper, 0, 45, 50), 0x0000FFu);
    EXPECT_EQ(OnMonitor(wallpaper, 0, 25, 90), kBackground);
    // Fit in 100 x 100: 100 x 50, bars of 25.
    EXPECT_EQ(OnMonitor(wallpaper, 1, 50, 20), kBackground);
    EXPECT_EQ(OnMonitor(wallpaper, 1, 20, 50), 0xFF0000u);
    EXPECT_EQ(OnMonitor(wallpaper, 1, 80, 50), 0x0000FFu);
    EXPECT_EQ(OnMonitor(wallpaper, 1, 50, 80), kBackground);
}

TEST_F(MonitorsTest, SpanCoversTheBoxAroundAllMonitorsWithOnePicture)
{
    monitors.areas = {{0, 0, 100, 50}, {-100, 0, 100, 50}};
    AddDrawnPicture(u"halves.bmp", 400, 100,
                    [](std::uint32_t x, std::uint32_t) { return x < 200 ? 0xFF0000 : 0x0000FF; });
    engine.SetPlacement(TPlacement::Span);
    ASSERT_TRUE(ApplyWallpaper(1));
    const TBitmap wallpaper = Wallpaper();
    // The left monitor shows the picture's left half, the primary on the right its right half.
    EXPECT_EQ(OnMonitor(wallpaper, 1, 50, 25), 0xFF0000u);
    EXPECT_EQ(OnMonitor(wallpaper, 0, 50, 25), 0x0000FFu);
    EXPECT_EQ(StoredText(u"Main", u"MonitorPictures"), u"1");
}

TEST_F(MonitorsTest, EachMonitorTakesTheNextPicturesInListOrder)
{
    monitors.areas = kThreeMonitors;
    AddFlatPictures(4);
    engine.SetPlacement(TPlacement::Fit);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    EXPECT_EQ(StoredText(u"Main", u"PicturePerMonitor"), u"1");

    ChangeWallpaper();
    EXPECT_EQ(PicturesShown(), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(StoredText(u"Main", u"MonitorPictures"), u"1,2,3");
    EXPECT_EQ(StoredNumber(u"CurrentID"), 1);
    // The next change goes on after the last monitor's picture, wrapping.
    ChangeWallpaper();
    EXPECT_EQ(PicturesShown(), (std::vector<std::int32_t>{4, 1, 2}));
    EXPECT_EQ(engine.CurrentID(), 4);
}

TEST_F(MonitorsTest, AtRandomTheMonitorsShowDistinctPictures)
{
    monitors.areas = kThreeMonitors;
    AddFlatPictures(5);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    engine.SetFlag(TEngineOption::Random, true);
    for (std::uint32_t seed = 0; seed < 6; ++seed) {
        engine.SeedRandom(seed);
        ChangeWallpaper();
        const std::vector<std::int32_t> shown = PicturesShown();
        EXPECT_EQ(std::set<std::int32_t>(shown.begin(), shown.end()).size(), 3u) << seed;
        EXPECT_EQ(shown, engine.MonitorPictures()) << seed;
        EXPECT_EQ(shown.front(), engine.CurrentID());
    }
}

// The other monitors' pictures are planned from a copy of the deck; an add or a look through
// a watched folder made while they are drawn moves the deck itself. It still deals exactly
// the pictures shown, so over the round each picture comes once.
TEST_F(MonitorsTest, AtRandomTheDeckDealsThePicturesShownWhenTheListChangesDuringTheDrawing)
{
    monitors.areas = {{0, 0, 32, 24}, {32, 0, 32, 24}};
    WriteFlatPictures(u"pics", 0, 4);
    engine.AddChosenFolder(Scratch(u"pics"), false);  // watched, IDs 1 to 4
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    engine.SetFlag(TEngineOption::Random, true);
    engine.SeedRandom(3);
    std::vector<std::int32_t> shown;
    const auto takeShown = [&] {
        shown.insert(shown.end(), engine.MonitorPictures().begin(), engine.MonitorPictures().end());
    };
    const auto sorted = [](std::vector<std::int32_t> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };

    ChangeWhileDrawing([&] {
        WriteFlatPictures(u"more", 0, 12);
        engine.AddChosenFolder(Scratch(u"more"), false);  // IDs 5 to 16
    });
    takeShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(sorted(engine.Deck().Dealt()), sorted(shown));
    ChangeWhileDrawing([&] {
        WriteFlatPictures(u"pics", 4, 2);
        RescanWatchedFolder(Scratch(u"pics"));  // IDs 17 and 18
    });
    takeShown();
    EXPECT_EQ(sorted(engine.Deck().Dealt()), sorted(shown));
    ASSERT_EQ(engine.Files().size(), 18u);

    for (int change = 0; change < 7; ++change) {
        ChangeWallpaper();
        takeShown();
    }
    std::vector<std::int32_t> all(18);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(sorted(shown), all) << "each picture once in the round";
    EXPECT_TRUE(engine.Deck().ToCome().empty());
}

TEST_F(MonitorsTest, AMonitorWhosePictureIsDamagedTakesTheNextOne)
{
    monitors.areas = {{0, 0, 80, 60}, {80, 0, 80, 60}};
    AddFlatPictures(1);
    AddPictures({u"bad.png"});  // ID 2
    AddFlatPictures(2, 1);      // IDs 3 and 4
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    ASSERT_TRUE(ApplyWallpaper(1));
    EXPECT_EQ(engine.MonitorPictures(), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(MonitorsTest, ADisplayChangeDrawsTheSamePicturesForTheNewLayout)
{
    monitors.areas = {{0, 0, 80, 60}};
    AddFlatPictures(3);
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    ASSERT_TRUE(ApplyWallpaper(2));
    const std::u16string historyBefore = StoredText(u"Main", u"History");

    monitors.areas = {{0, 0, 100, 70}, {-50, 0, 50, 90}};
    DisplayChanged();
    EXPECT_EQ(Wallpaper().width, 150u);
    EXPECT_EQ(PicturesShown(), (std::vector<std::int32_t>{2, 3}));  // the added monitor takes the next
    EXPECT_EQ(engine.CurrentID(), 2);
    EXPECT_EQ(StoredText(u"Main", u"History"), historyBefore);

    // The system places Center, Tile, Stretch and Automatic itself: nothing is redrawn.
    engine.SetPlacement(TPlacement::Center);
    monitors.areas = {{0, 0, 40, 30}};
    DisplayChanged();
    EXPECT_EQ(Wallpaper().width, 150u);
}

}  // namespace
}  // namespace tapistro::test
