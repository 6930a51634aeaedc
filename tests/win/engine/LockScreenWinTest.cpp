// "Also show it on the lock screen", with a fake lock screen: each change sets it to a new
// file of the primary monitor's picture, and nothing the lock screen does stops a change.
#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "EngineFixture.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/DesktopMonitors.h"
#include "engine/desktop/WallpaperDraw.h"
#include "imaging/Picture.h"
#include "storage/NumberText.h"
#include "storage/TextConv.h"
#include "win/LockScreen.h"

namespace tapistro::test {
namespace {

using TColour = std::uint32_t;  // 0xRRGGBB
constexpr TColour kColours[] = {0xFF0000, 0x00FF00, 0x0000FF};

enum class TAnswer { Accepts, Refuses, Throws };

class TFakeLockScreen final : public TLockScreen {
public:
    struct TShown {
        std::u16string path;
        TBitmap picture;  // as the file held it when the lock screen took it
    };

    bool Available() override { return available; }
    bool SetPicture(const std::u16string& path, std::uint32_t milliseconds) override
    {
        EXPECT_GT(milliseconds, 0u);
        TShown taken{path, {}};
        EXPECT_EQ(DecodePicture(path, taken.picture), TPictureStatus::Ok);
        shown.push_back(std::move(taken));
        if (answer == TAnswer::Throws) throw std::runtime_error("the lock screen went away");
        return answer == TAnswer::Accepts;
    }

    bool available = true;
    TAnswer answer = TAnswer::Accepts;
    std::vector<TShown> shown;  // every file it was asked to show, in order
};

// A primary monitor of 4:3 and a second one beside it.
class TTwoMonitors final : public TDesktopMonitors {
public:
    std::vector<TMonitorArea> Monitors() const override { return {{0, 0, 64, 48}, {64, 0, 40, 30}}; }
    std::uint32_t BackgroundColour() const override { return 0x204060; }
};

TColour ColourAt(const TBitmap& picture, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* pixel = &picture.pixels[(std::size_t{y} * picture.width + x) * 4];
    return (TColour{pixel[2]} << 16) | (TColour{pixel[1]} << 8) | pixel[0];
}

class LockScreenTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine.UseMonitors(monitors);
        engine.UseLockScreen(lockScreen);
        engine.LoadSettings();
        engine.SetFlag(TEngineOption::Random, false);
        // The desktop fits; the lock screen, whose shape differs, is always filled.
        engine.SetPlacement(TPlacement::Fit);
        for (std::size_t index = 0; index < std::size(kColours); ++index) {
            engine.AddWallpaperFile(WriteWidePicture(index));
            engine.RebuildList();
        }
    }

    // A picture of one colour, much wider than the monitors: filled, it covers the whole
    // box; fitted, it would leave bars above and below.
    std::u16string WriteWidePicture(std::size_t index) const
    {
        constexpr std::uint32_t kWidth = 48, kHeight = 12;
        TBitmap picture{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4, 255)};
        for (std::size_t offset = 0; offset < picture.pixels.size(); offset += 4) {
            picture.pixels[offset] = static_cast<std::uint8_t>(kColours[index]);
            picture.pixels[offset + 1] = static_cast<std::uint8_t>(kColours[index] >> 8);
            picture.pixels[offset + 2] = static_cast<std::uint8_t>(kColours[index] >> 16);
        }
        const std::u16string path =
            MakeFolder(u"pics") + u"\\wide" + FormatNumber(static_cast<std::int32_t>(index)) + u".bmp";
        WriteBmpFile(picture, path);
        return path;
    }

    // The lock screen's files left in the data folder.
    std::vector<std::u16string> LockScreenFiles() const
    {
        std::vector<std::u16string> files;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ToWide(dataFolder)))) {
            const std::u16string name = FromWide(entry.path().filename().wstring());
            if (name.starts_with(u"lockscreen")) files.push_back(dataFolder + u"\\" + name);
        }
        return files;
    }

    TTwoMonitors monitors;
    TFakeLockScreen lockScreen;
};

TEST_F(LockScreenTest, EachChangeSetsANewFileOfThePrimarysPictureFilledToItsSize)
{
    engine.SetFlag(TEngineOption::LockScreen, true);
    // The second monitor shows another picture; the lock screen shows the primary's.
    engine.SetFlag(TEngineOption::PicturePerMonitor, true);
    for (std::size_t change = 0; change < 3; ++change) {
        ASSERT_TRUE(ChangeWallpaper());
        ASSERT_EQ(lockScreen.shown.size(), change + 1);
        const TFakeLockScreen::TShown& shown = lockScreen.shown.back();
        ASSERT_EQ(engine.MonitorPictures().size(), 2u);
        EXPECT_NE(engine.MonitorPictures()[1], engine.CurrentID());
        const TColour primary = kColours[engine.CurrentID() - 1];
        ASSERT_EQ(shown.picture.width, 64u);
        ASSERT_EQ(shown.picture.height, 48u);
        for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{32u, 24u}, std::pair{63u, 47u}})
            EXPECT_EQ(ColourAt(shown.picture, x, y), primary) << "change " << change << " at " << x << "," << y;
        EXPECT_EQ(shown.path.substr(0, dataFolder.size() + 1), dataFolder + u"\\");
        // The file set before goes once the new one is set.
        EXPECT_EQ(LockScreenFiles(), std::vector<std::u16string>{shown.path});
    }
    // Never the file set last, which the system would keep showing: two names, in turn.
    EXPECT_NE(lockScreen.shown[1].path, lockScreen.shown[0].path);
    EXPECT_EQ(lockScreen.shown[2].path, lockScreen.shown[0].path);
}

TEST_F(LockScreenTest, NothingGoesToTheLockScreenWhileTheOptionIsOffOrUnavailable)
{
    const struct {
        const char* name;
        bool option;
        bool available;
    } cases[] = {{"option off", false, true}, {"not available", true, false}};
    for (const auto& each : cases) {
        engine.SetFlag(TEngineOption::LockScreen, each.option);
        lockScreen.available = each.available;
        EXPECT_TRUE(ChangeWallpaper()) << each.name;
        EXPECT_TRUE(lockScreen.shown.empty()) << each.name;
        EXPECT_TRUE(LockScreenFiles().empty()) << each.name;
    }
}

TEST_F(LockScreenTest, AFailingLockScreenStopsNoChange)
{
    engine.SetFlag(TEngineOption::LockScreen, true);
    for (const TAnswer answer : {TAnswer::Refuses, TAnswer::Throws}) {
        lockScreen.answer = answer;
        const std::int32_t before = engine.CurrentID();
        ASSERT_TRUE(ChangeWallpaper());
        EXPECT_NE(engine.CurrentID(), before);
        EXPECT_EQ(ReadUserValue(kDesktopKeyPath, u"Wallpaper"), engine.WallpaperPath());
        // A file the lock screen did not take is not kept.
        EXPECT_TRUE(LockScreenFiles().empty());
    }
    EXPECT_EQ(lockScreen.shown.size(), 2u);
}

// The lock screen's step changes nothing of what the drawing reports, whatever it answers.
TEST_F(LockScreenTest, TheDrawingReportsTheSameWithTheLockScreen)
{
    TDrawJob job;
    job.wallpaperPath = engine.WallpaperPath();
    job.placement = TPlacement::Fill;
    job.monitors = monitors.Monitors();
    job.picturePerMonitor = true;
    job.wanted = {{1, engine.Files()[0].FullPath()}, {2, engine.Files()[1].FullPath()}};
    const TDrawResult alone = DrawWallpaper(job);
    ASSERT_TRUE(alone.placement);
    job.lockScreen = {&lockScreen, dataFolder, 64, 48};
    for (const TAnswer answer : {TAnswer::Accepts, TAnswer::Refuses, TAnswer::Throws}) {
        lockScreen.answer = answer;
        const TDrawResult withLockScreen = DrawWallpaper(job);
        EXPECT_EQ(withLockScreen.placement, alone.placement);
        EXPECT_EQ(withLockScreen.shown, alone.shown);
        EXPECT_EQ(withLockScreen.moreTried, alone.moreTried);
        EXPECT_FALSE(withLockScreen.error);
    }
    EXPECT_EQ(lockScreen.shown.size(), 3u);
}

}  // namespace
}  // namespace tapistro::test
