// Writing wallpaper.bmp: the decoded picture for the system to place, or, for Fill, Fit
// and Span, one bitmap drawn for every monitor at its own resolution.
#include <algorithm>

#include "engine/Collection.h"
#include "engine/Desktop.h"
#include "engine/NextPicture.h"
#include "engine/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "imaging/DesktopCanvas.h"
#include "imaging/MonitorRender.h"
#include "imaging/Picture.h"
#include "storage/FileHelpers.h"
#include "storage/StorageErrors.h"

namespace tapistro {

namespace {

struct DrawnRegion {
    std::int32_t id = 0;
    CanvasPoint at;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A monitor of the same size as one already drawn with the same picture gets a copy.
bool CopyDrawnRegion(const std::vector<DrawnRegion>& drawn, const DrawnRegion& region, Bitmap& canvas)
{
    const auto same = std::find_if(drawn.begin(), drawn.end(), [&](const DrawnRegion& earlier) {
        return earlier.id == region.id && earlier.width == region.width && earlier.height == region.height;
    });
    if (same == drawn.end()) return false;
    const std::size_t stride = std::size_t{canvas.width} * 4;
    for (std::uint32_t y = 0; y < region.height; ++y) {
        const std::uint8_t* source =
            &canvas.pixels[(std::size_t{same->at.y} + y) * stride + std::size_t{same->at.x} * 4];
        std::uint8_t* target = &canvas.pixels[(std::size_t{region.at.y} + y) * stride + std::size_t{region.at.x} * 4];
        std::copy_n(source, std::size_t{region.width} * 4, target);
    }
    return true;
}

Bitmap BlankCanvas(const DesktopBox& box, Rgb background)
{
    Bitmap canvas{box.width, box.height, std::vector<std::uint8_t>(std::size_t{box.width} * box.height * 4)};
    const std::uint8_t pixel[4] = {background.blue, background.green, background.red, 255};
    for (std::size_t offset = 0; offset < canvas.pixels.size(); offset += 4)
        std::copy_n(pixel, 4, &canvas.pixels[offset]);
    return canvas;
}

}  // namespace

std::optional<TPlacement> TWallpaperEngine::WriteWallpaperBitmap(std::int32_t id, const std::u16string& picturePath,
                                                                 std::vector<std::int32_t>& shown)
{
    const TPlacement chosen = PlacementOfIndex(options_.placementItem);
    if (IsRenderedPlacement(chosen)) {
        if (!RenderDesktop({id}, chosen, shown)) return std::nullopt;
        return chosen;
    }
    const ConvertResult converted = ConvertPictureToBmp(picturePath, WallpaperPath());
    if (converted.status != PictureStatus::Ok) return std::nullopt;
    const TScreenSize screen = PrimaryScreenSize();
    shown = {id};
    return ResolvePlacement(options_.placementItem, converted.width, converted.height, screen.Width, screen.Height);
}

bool TWallpaperEngine::RenderDesktop(const std::vector<std::int32_t>& wanted, TPlacement placement,
                                     std::vector<std::int32_t>& shown)
{
    const std::vector<MonitorArea> monitors = monitors_->Monitors();
    const DesktopBox box = BoxAround(monitors);
    const std::uint32_t colour = monitors_->BackgroundColour();
    const Rgb background{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                         static_cast<std::uint8_t>(colour)};
    Bitmap canvas = BlankCanvas(box, background);
    const FitMode mode = placement == TPlacement::Fit ? FitMode::Fit : FitMode::Fill;
    std::vector<DrawnRegion> drawn;
    // Draws a listed picture whose file is there; false when it cannot be.
    const auto draw = [&](std::int32_t id, const DrawnRegion& place) {
        const std::ptrdiff_t row = RowOfID(files_, id);
        if (row < 0) return false;
        DrawnRegion region = place;
        region.id = id;
        if (!CopyDrawnRegion(drawn, region, canvas)) {
            const std::u16string& path = files_[static_cast<std::size_t>(row)].FullPath;
            const BoxRegion area{region.at.x, region.at.y, region.width, region.height};
            if (!HasFile(path) || RenderPictureIntoRegion(path, area, mode, background, canvas) != PictureStatus::Ok)
                return false;
        }
        drawn.push_back(region);
        return true;
    };
    // A secondary monitor's picture that cannot be opened (locked, gone meanwhile) is passed
    // over like a damaged one; only the primary's failure is the change's.
    const auto drawSecondary = [&](std::int32_t id, const DrawnRegion& place) {
        try {
            return draw(id, place);
        } catch (const EFOpenError&) {
            return false;
        }
    };

    shown.clear();
    const std::int32_t primary = wanted.front();
    if (placement == TPlacement::Span) {
        if (!draw(primary, {0, {0, 0}, box.width, box.height})) return false;
        shown.push_back(primary);
    } else {
        std::optional<TChangeOrder> more;
        bool deckUsed = false;
        for (std::size_t index = 0; index < monitors.size(); ++index) {
            const DrawnRegion place{0, PlaceInBox(box, monitors[index]), monitors[index].width, monitors[index].height};
            if (index == 0 || !options_.picturePerMonitor) {
                if (!draw(primary, place)) return false;
                shown.push_back(primary);
                continue;
            }
            const auto fresh = [&](std::int32_t id) {
                return std::find(shown.begin(), shown.end(), id) == shown.end();
            };
            std::optional<std::int32_t> picked;
            if (index < wanted.size() && fresh(wanted[index]) && drawSecondary(wanted[index], place))
                picked = wanted[index];
            // The monitors after the primary take the change order's next pictures: the
            // following rows in list order, distinct ones from the deck at random.
            if (!more) {
                more.emplace(files_, shown.back(), options_.random ? &deck_ : nullptr, random_);
                deckUsed = options_.random;
            }
            while (!picked) {
                const std::optional<std::int32_t> next = more->Next();
                if (!next) break;
                if (fresh(*next) && drawSecondary(*next, place)) picked = *next;
            }
            if (!picked && draw(primary, place)) picked = primary;  // fewer pictures than monitors
            shown.push_back(picked.value_or(primary));
        }
        if (deckUsed) SaveDeck();
    }
    TurnForTiling(box, canvas);
    WriteBmpFile(canvas, WallpaperPath());
    return true;
}

std::int32_t TWallpaperEngine::LastShownID() const
{
    const bool eachItsOwn = options_.picturePerMonitor && IsRenderedPlacement(PlacementOfIndex(options_.placementItem));
    if (eachItsOwn && !monitorPictures_.empty() && monitorPictures_.front() == currentID_)
        return monitorPictures_.back();
    return currentID_;
}

void TWallpaperEngine::DisplayChanged()
{
    const TPlacement placement = PlacementOfIndex(options_.placementItem);
    if (!IsRenderedPlacement(placement) || RowOfID(files_, currentID_) < 0) return;
    std::vector<std::int32_t> wanted = monitorPictures_;
    if (wanted.empty() || wanted.front() != currentID_) wanted = {currentID_};
    std::vector<std::int32_t> shown;
    if (!RenderDesktop(wanted, placement, shown)) return;
    SetDesktopWallpaper(WallpaperPath(), placement);
    monitorPictures_ = shown;
    Settings().Update([&](TIniDocument& settings) {
        settings.SetValue(setting::MonitorPictures.Section, setting::MonitorPictures.Name, FormatIDList(shown));
    });
}

void TWallpaperEngine::SetPicturePerMonitor(bool picturePerMonitor)
{
    options_.picturePerMonitor = picturePerMonitor;
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::PicturePerMonitor, picturePerMonitor);
}

}  // namespace tapistro
