/*
 * Stands in for the system's wallpaper and monitors, so that tests can draw for several monitors
 * and read back which picture each one got. SetUp connects the engine to the two fakes; a test
 * then adds pictures of known colours, applies a change and turns the pixels shown back into
 * picture numbers. The state is kept in TFakeWallpaperSystem, not in the object opened for a
 * drawing, so faults set beforehand take effect and the results can be read afterwards.
 */
#include "MonitorsFixture.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/desktop/WallpaperDraw.h"
#include "imaging/DesktopCanvas.h"
#include "storage/NumberText.h"

namespace tapistro::test {

namespace {

// The fake system's per-monitor wallpaper for one drawing.
class TFakeMonitorWallpaper final : public TMonitorWallpaper {
public:
    explicit TFakeMonitorWallpaper(TFakeWallpaperSystem& system) : system_(system) {}

    TSystemSlideshow Slideshow() override
    {
        ++system_.slideshowAsks;
        return system_.slideshow;
    }

    std::optional<std::vector<TWallpaperMonitor>> Monitors() override
    {
        if (system_.listingFails) return std::nullopt;
        return system_.listed;
    }

    bool SetPosition(TWallpaperPosition position) override
    {
        if (system_.positionFails) return false;
        system_.position = position;
        return true;
    }

    // An ID with no entry gives an empty path, the same answer as when asking fails.
    std::u16string Wallpaper(const std::u16string& monitorID) override
    {
        if (system_.askingShownFails) return {};
        return system_.shown[monitorID];
    }

    // No ID: every listed monitor shows the path.
    bool SetWallpaper(const std::u16string& monitorID, const std::u16string& path) override
    {
        // An empty failingID means no fault; without that test, a call for all monitors would be
        // refused. Refusing before anything is recorded leaves the earlier pictures as they were.
        if (!system_.failingID.empty() && monitorID == system_.failingID) return false;
        system_.wallpapers[monitorID] = path;
        if (!monitorID.empty()) {
            system_.shown[monitorID] = path;
            return true;
        }
        // The one call is recorded under the empty ID, but a later drawing asks by monitor, so
        // each listed one needs its own entry.
        for (const TWallpaperMonitor& monitor : system_.listed)
            system_.shown[monitor.id] = path;
        return true;
    }

private:
    TFakeWallpaperSystem& system_;
};

}  // namespace

std::unique_ptr<TMonitorWallpaper> TFakeWallpaperSystem::OpenMonitorWallpaper()
{
    if (!perMonitor) return nullptr;
    // The object keeps a reference to this system and must not outlive it.
    return std::make_unique<TFakeMonitorWallpaper>(*this);
}

void MonitorsTest::SetUp()
{
    EngineTest::SetUp();
    engine.UseMonitors(monitors);
    engine.UseWallpaperSystem(wallpaperSystem);
    engine.LoadSettings();
    engine.SetFlag(TEngineOption::Random, false);  // the seed's order is random
}

void MonitorsTest::AddDrawnPicture(std::u16string_view name, std::uint32_t width, std::uint32_t height,
                                   const std::function<TColour(std::uint32_t, std::uint32_t)>& colourAt)
{
    engine.AddWallpaperFile(WriteDrawnPicture(u"pics", name, width, height, colourAt));
    engine.RebuildList();
}

std::u16string MonitorsTest::WriteDrawnPicture(std::u16string_view folder, std::u16string_view name,
                                               std::uint32_t width, std::uint32_t height,
                                               const std::function<TColour(std::uint32_t, std::uint32_t)>& colourAt)
{
    // Widening the width first keeps the byte count from overflowing 32 bits.
    TBitmap picture{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const TColour colour = colourAt(x, y);
            std::uint8_t* pixel = &picture.pixels[(std::size_t{y} * width + x) * 4];
            // Bytes run blue, green, red, alpha, as ColourAt reads them: 0xFFFF00 is stored as 0,
            // 255, 255, 255.
            pixel[0] = static_cast<std::uint8_t>(colour);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour >> 16);
            pixel[3] = 255;
        }
    }
    const std::u16string path = MakeFolder(folder) + u"\\" + std::u16string(name);
    WriteBmpFile(picture, path);
    return path;
}

void MonitorsTest::WriteFlatPictures(std::u16string_view folder, int first, int count)
{
    for (int index = first; index < first + count; ++index) {
        // Colours repeat after six, so indexes 1 and 7 look the same to FlatPictureOf.
        const TColour colour = kPalette[index % std::size(kPalette)];
        WriteDrawnPicture(folder, u"flat" + FormatNumber(index) + u".bmp", 16, 12,
                          [colour](std::uint32_t, std::uint32_t) { return colour; });
    }
}

void MonitorsTest::AddFlatPictures(std::size_t count, std::size_t first)
{
    for (std::size_t index = first; index < first + count; ++index) {
        // The index is not wrapped here, so first + count may be at most six.
        const TColour colour = kPalette[index];
        AddDrawnPicture(u"flat" + FormatNumber(static_cast<std::int32_t>(index)) + u".bmp", 64, 48,
                        [colour](std::uint32_t, std::uint32_t) { return colour; });
    }
}

void MonitorsTest::ChangeWhileDrawing(const std::function<void()>& meanwhile)
{
    std::optional<TDrawJob> job = engine.BeginApply({TApplyRequest::Kind::Change});
    ASSERT_TRUE(job);
    TDrawResult drawn = DrawWallpaper(*job);
    // Runs between drawing and finishing on this same thread, so the engine receives a result
    // planned before these changes.
    meanwhile();
    job = engine.FinishDraw(std::move(drawn));
    // Finishing can ask for another drawing; the change is over when no job comes back.
    while (job)
        job = engine.FinishDraw(DrawWallpaper(*job));
}

TBitmap MonitorsTest::Decoded(const std::u16string& path)
{
    TBitmap bitmap;
    EXPECT_EQ(DecodePicture(path, bitmap), TPictureStatus::Ok);
    return bitmap;
}

TColour MonitorsTest::ColourAt(const TBitmap& bitmap, std::int64_t column, std::int64_t row)
{
    const std::uint8_t* pixel = &bitmap.pixels[static_cast<std::size_t>((row * bitmap.width + column) * 4)];
    return (TColour{pixel[2]} << 16) | (TColour{pixel[1]} << 8) | pixel[0];
}

TColour MonitorsTest::ShownAt(const TBitmap& wallpaper, std::int64_t x, std::int64_t y) const
{
    if (wallpaperSystem.anchor == TTileAnchor::BoxCorner) {
        const TDesktopBox box = BoxAround(monitors.areas);
        x -= box.left;
        y -= box.top;
    }
    // The remainder keeps the sign of a negative coordinate, hence the second step: at x = -64
    // with a 184-wide bitmap, -64 + 184 gives column 120.
    const std::int64_t column = ((x % wallpaper.width) + wallpaper.width) % wallpaper.width;
    const std::int64_t row = ((y % wallpaper.height) + wallpaper.height) % wallpaper.height;
    return ColourAt(wallpaper, column, row);
}

TColour MonitorsTest::OnMonitor(const TBitmap& wallpaper, std::size_t monitor, std::int64_t x, std::int64_t y) const
{
    return ShownAt(wallpaper, monitors.areas[monitor].left + x, monitors.areas[monitor].top + y);
}

// The middle is sampled because Fit can leave background bars at the edges.
std::vector<std::int32_t> MonitorsTest::PicturesShown() const
{
    const TBitmap wallpaper = Wallpaper();
    std::vector<std::int32_t> ids;
    for (std::size_t monitor = 0; monitor < monitors.areas.size(); ++monitor)
        ids.push_back(FlatPictureOf(
            OnMonitor(wallpaper, monitor, monitors.areas[monitor].width / 2, monitors.areas[monitor].height / 2)));
    return ids;
}

std::int32_t MonitorsTest::FlatPictureOf(TColour colour)
{
    // The match is exact, and the number is the palette position plus one: 0x0000FF gives 3. It
    // equals the picture's ID only if the flat pictures were added first, from index 0.
    const auto found = std::find(std::begin(kPalette), std::end(kPalette), colour);
    return found == std::end(kPalette) ? 0 : static_cast<std::int32_t>(found - std::begin(kPalette)) + 1;
}

}  // namespace tapistro::test
