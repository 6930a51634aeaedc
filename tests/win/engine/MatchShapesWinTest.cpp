// "Match pictures to monitors": each monitor takes the next picture of its own shape.
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "MonitorsFixture.h"
#include "engine/model/PictureShape.h"
#include "storage/FileIO.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

constexpr TPictureShape kLandscape = TPictureShape::Landscape;
constexpr TPictureShape kPortrait = TPictureShape::Portrait;
constexpr TPictureShape kSquare = TPictureShape::Square;
constexpr TPictureShape kUnknown = TPictureShape::Unknown;

const TMonitorArea kLandscapeMonitor{0, 0, 80, 60};
const TMonitorArea kPortraitMonitor{0, 0, 40, 70};

class MatchShapesTest : public MonitorsTest {
protected:
    // Flat pictures (IDs 1, 2, ...), each with the shape its header would give.
    void AddShapedPictures(const std::vector<TPictureShape>& shapes)
    {
        AddFlatPictures(shapes.size());
        GiveShapes(engine, shapes);
    }

    static void GiveShapes(TWallpaperEngine& to, const std::vector<TPictureShape>& shapes)
    {
        for (std::size_t index = 0; index < shapes.size(); ++index)
            to.UsePictureShape(static_cast<std::int32_t>(index + 1), shapes[index]);
    }

    static std::vector<TMonitorArea> Beside(std::vector<TMonitorArea> monitors)
    {
        std::int32_t left = 0;
        for (TMonitorArea& monitor : monitors) {
            monitor.left = left;
            left += static_cast<std::int32_t>(monitor.width);
        }
        return monitors;
    }

    TPictureShape ShapeOfPicture(std::int32_t id) const
    {
        return engine.Files()[static_cast<std::size_t>(RowOfID(engine.Files(), id))].shape;
    }

    // The pictures of `changes` changes, made by a program started anew from `settings`,
    // without a deck, its generator seeded with `seed`.
    std::vector<std::vector<std::int32_t>> ChangesOfANewStart(const std::string& settings, bool matchShapes,
                                                              const std::vector<TPictureShape>& shapes,
                                                              std::uint32_t seed, int changes)
    {
        WriteFileBytes(Settings(), settings);
        DeleteFileW(ToWide(engine.DeckPath()).c_str());
        TFakeListener listening;
        TFakeTimer timing;
        TWallpaperEngine program{listening, timing, {dataFolder, &clock, u"C:\\Tapistro.exe"}};
        listening.engine = &program;
        program.UseMonitors(monitors);
        program.UseWallpaperSystem(wallpaperSystem);
        program.SeedRandom(seed);
        program.LoadSettings();
        program.RebuildList();
        // Before the option: its switching on reads the headers of the shapes still unknown.
        GiveShapes(program, shapes);
        program.SetFlag(TEngineOption::MatchShapes, matchShapes);
        std::vector<std::vector<std::int32_t>> shown;
        for (int change = 0; change < changes; ++change) {
            EXPECT_TRUE(RunRequest(program, listening, {TApplyRequest::Kind::Change}));
            shown.push_back(program.MonitorPictures());
        }
        program.Flush();
        return shown;
    }
};

// One picture for all monitors: the primary's shape, or with Span the box's around them.
// The list: 1 square, 2 portrait, 3 unknown, 4 landscape, 5 portrait; each change comes
// after 5, so with the option off it would show 1.
TEST_F(MatchShapesTest, OnePictureTakesTheShapeOfThePrimaryOrOfTheSpannedBox)
{
    AddShapedPictures({kSquare, kPortrait, kUnknown, kLandscape, kPortrait});
    engine.SetFlag(TEngineOption::MatchShapes, true);
    struct Case {
        const char* what;
        std::vector<TMonitorArea> monitors;
        TPlacement placement;
        std::vector<std::int32_t> shown;
    };
    const Case cases[] = {
        {"a landscape monitor: an unknown shape fits it", {kLandscapeMonitor}, TPlacement::Fill, {3}},
        {"a portrait monitor", {kPortraitMonitor}, TPlacement::Fit, {2}},
        {"one picture for a portrait primary and a landscape monitor",
         Beside({kPortraitMonitor, kLandscapeMonitor}),
         TPlacement::Fill,
         {2, 2}},
        {"Span over three portrait monitors: a landscape box",
         Beside({kPortraitMonitor, kPortraitMonitor, kPortraitMonitor}),
         TPlacement::Span,
         {3}},
        {"Span over one portrait monitor", {kPortraitMonitor}, TPlacement::Span, {2}},
    };
    for (const Case& c : cases) {
        monitors.areas = c.monitors;
        engine.SetPlacement(c.placement);
        ASSERT_TRUE(ApplyWallpaper(5));
        ASSERT_TRUE(ChangeWallpaper());
        EXPECT_EQ(engine.MonitorPictures(), c.shown) << c.what;
        EXPECT_EQ(engine.CurrentID(), c.shown.front()) << c.what;
    }
}

// Each shape goes through the list as one monitor of it would: no picture of a shape is
// passed over, whichever monitor is the primary.
TEST_F(MatchShapesTest, InListOrderEachMonitorTakesTheNextPictureOfItsShape)
{
    AddShapedPictures({kLandscape, kLandscape, kPortrait, kLandscape, kPortrait, kLandscape});
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    struct Case {
        const char* what;
        std::vector<TMonitorArea> monitors;
        std::vector<std::vector<std::int32_t>> changes;
    };
    const Case cases[] = {
        {"landscape primary", Beside({kLandscapeMonitor, kPortraitMonitor}), {{1, 3}, {2, 5}, {4, 3}, {6, 5}}},
        {"portrait primary", Beside({kPortraitMonitor, kLandscapeMonitor}), {{3, 1}, {5, 2}, {3, 4}, {5, 6}}},
    };
    for (const Case& c : cases) {
        monitors.areas = c.monitors;
        // Every monitor shows the last picture: each shape goes on from the list's start.
        engine.SetFlag(TEngineOption::PicturePerMonitor, false);
        ASSERT_TRUE(ApplyWallpaper(6));
        engine.SetFlag(TEngineOption::PicturePerMonitor, true);
        for (const std::vector<std::int32_t>& expected : c.changes) {
            ASSERT_TRUE(ChangeWallpaper());
            EXPECT_EQ(PicturesShown(), expected) << c.what;
            EXPECT_EQ(engine.MonitorPictures(), expected) << c.what;
        }
    }
}

// At random the deck still deals every picture once a round; each monitor takes a picture
// of its shape while one is still to come in the round.
TEST_F(MatchShapesTest, AtRandomEachMonitorTakesThePictureOfItsShapeStillToComeAndEachComesOnceARound)
{
    const std::vector<TPictureShape> shapes = {kLandscape, kPortrait, kLandscape, kLandscape, kPortrait, kUnknown};
    AddShapedPictures(shapes);
    monitors.areas = Beside({kLandscapeMonitor, kPortraitMonitor});
    engine.SetPlacement(TPlacement::Fit);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    engine.SetFlag(TEngineOption::MatchShapes, true);
    engine.SetFlag(TEngineOption::Random, true);
    const std::vector<TPictureShape> monitorShapes = {kLandscape, kPortrait};
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
        engine.SeedRandom(seed);
        for (int round = 0; round < 2; ++round) {
            std::vector<std::int32_t> dealt;
            for (int change = 0; change < 3; ++change) {
                // A deck with none to come is dealt anew: then every picture is to come.
                std::vector<std::int32_t> toCome = engine.Deck().ToCome();
                if (toCome.empty()) toCome = ListedIDs();
                ASSERT_TRUE(ChangeWallpaper());
                const std::vector<std::int32_t> shown = engine.MonitorPictures();
                ASSERT_EQ(shown.size(), 2u);
                for (std::size_t monitor = 0; monitor < 2; ++monitor) {
                    const bool oneFits = std::any_of(toCome.begin(), toCome.end(), [&](std::int32_t id) {
                        return std::find(shown.begin(), shown.begin() + monitor, id) == shown.begin() + monitor &&
                               ShapeFits(ShapeOfPicture(id), monitorShapes[monitor]);
                    });
                    EXPECT_EQ(ShapeFits(ShapeOfPicture(shown[monitor]), monitorShapes[monitor]), oneFits)
                        << "seed " << seed << " monitor " << monitor << " picture " << shown[monitor];
                }
                dealt.insert(dealt.end(), shown.begin(), shown.end());
            }
            std::sort(dealt.begin(), dealt.end());
            std::vector<std::int32_t> all(shapes.size());
            std::iota(all.begin(), all.end(), 1);
            ASSERT_EQ(dealt, all) << "seed " << seed << " round " << round;
            ASSERT_TRUE(engine.Deck().ToCome().empty());
        }
    }
}

// Landscape monitors and no portrait picture: the option changes nothing, in list order and
// at random.
TEST_F(MatchShapesTest, LandscapeMonitorsAndNoPortraitPictureShowWhatTheyShowWithoutTheOption)
{
    const std::vector<TPictureShape> shapes = {kLandscape, kUnknown, kLandscape, kLandscape, kUnknown, kLandscape};
    AddShapedPictures(shapes);
    monitors.areas = Beside({kLandscapeMonitor, {0, 0, 64, 40}, kLandscapeMonitor});
    engine.SetPlacement(TPlacement::Fill);
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    for (const bool random : {false, true}) {
        engine.SetFlag(TEngineOption::Random, random);
        const std::string settings = SettingsBytes();
        for (std::uint32_t seed = 0; seed < 3; ++seed) {
            const auto without = ChangesOfANewStart(settings, false, shapes, seed, 6);
            const auto with = ChangesOfANewStart(settings, true, shapes, seed, 6);
            EXPECT_EQ(with, without) << "random " << random << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace tapistro::test
