// Writing wallpaper.bmp: the decoded picture for the system to place, or, for Fill, Fit
// and Span, the desktop drawn for every monitor at its own resolution.
#include "engine/desktop/WallpaperDraw.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/desktop/DrawnDesktop.h"
#include "imaging/MonitorRender.h"
#include "imaging/Picture.h"
#include "storage/FileHelpers.h"
#include "storage/StorageErrors.h"

namespace tapistro {

namespace {

struct TDrawnRegion {
    std::int32_t id = 0;
    TCanvasPoint at;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// A monitor of the same size as one already drawn with the same picture gets a copy.
bool CopyDrawnRegion(const std::vector<TDrawnRegion>& drawn, const TDrawnRegion& region, TBitmap& canvas)
{
    const auto same = std::find_if(drawn.begin(), drawn.end(), [&](const TDrawnRegion& earlier) {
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

TBitmap BlankCanvas(const TDesktopBox& box, TRgb background)
{
    TBitmap canvas{box.width, box.height, std::vector<std::uint8_t>(std::size_t{box.width} * box.height * 4)};
    const std::uint8_t pixel[4] = {background.blue, background.green, background.red, 255};
    for (std::size_t offset = 0; offset < canvas.pixels.size(); offset += 4)
        std::copy_n(pixel, 4, &canvas.pixels[offset]);
    return canvas;
}

class TDesktopPainter {
public:
    explicit TDesktopPainter(const TDrawJob& job)
        : job_(job), box_(BoxAround(job.monitors)), background_{static_cast<std::uint8_t>(job.background >> 16),
                                                                static_cast<std::uint8_t>(job.background >> 8),
                                                                static_cast<std::uint8_t>(job.background)},
          canvas_(BlankCanvas(box_, background_))
    {
    }

    // False when the primary's picture cannot be drawn.
    bool Paint(TPlacement placement, TDrawResult& result)
    {
        mode_ = placement == TPlacement::Fit ? TFitMode::Fit : TFitMode::Fill;
        cut_ = job_.keepSubject ? TFillCut::Subject : TFillCut::Centre;
        const TPictureRef& primary = job_.wanted.front();
        if (placement == TPlacement::Span) {
            if (!Draw(primary, {0, {0, 0}, box_.width, box_.height})) return false;
            result.shown.push_back(primary.id);
        } else {
            for (std::size_t index = 0; index < job_.monitors.size(); ++index) {
                const TMonitorArea& monitor = job_.monitors[index];
                const TDrawnRegion place{0, PlaceInBox(box_, monitor), monitor.width, monitor.height};
                if (index == 0 || !job_.picturePerMonitor) {
                    if (!Draw(primary, place)) return false;
                    result.shown.push_back(primary.id);
                } else {
                    result.shown.push_back(PaintSecondary(index, place, result));
                }
            }
        }
        return true;
    }

    // The painted desktop, once.
    TDrawnDesktop TakeDesktop() { return {job_.monitors, box_, std::move(canvas_)}; }

private:
    // The wanted picture, else the first of the change order's not tried yet that was
    // chosen for the monitor's shape, else the first of any, else the primary's (fewer
    // pictures than monitors). A picture shown already on another monitor is passed over.
    std::int32_t PaintSecondary(std::size_t index, const TDrawnRegion& place, TDrawResult& result)
    {
        const auto fresh = [&](std::int32_t id) {
            return std::find(result.shown.begin(), result.shown.end(), id) == result.shown.end();
        };
        if (index < job_.wanted.size() && fresh(job_.wanted[index].id) && DrawSecondary(job_.wanted[index], place))
            return job_.wanted[index].id;
        if (index < job_.monitorShapes.size()) {
            const TPictureShape monitor = job_.monitorShapes[index];
            const auto forIt = [monitor](const TPictureRef& picture) { return picture.chosenFor == monitor; };
            if (const std::optional<std::int32_t> id = PaintFirstOfMore(forIt, fresh, place, result)) return *id;
        }
        const auto any = [](const TPictureRef&) { return true; };
        if (const std::optional<std::int32_t> id = PaintFirstOfMore(any, fresh, place, result)) return *id;
        Draw(job_.wanted.front(), place);
        return job_.wanted.front().id;
    }

    // Tries the pictures of `more` that `suits` accepts, in order, each at most once over
    // the drawing (those tried are in result.moreTried; `more` holds each ID once); the
    // first drawn is the monitor's.
    template <typename Suits, typename Fresh>
    std::optional<std::int32_t> PaintFirstOfMore(const Suits& suits, const Fresh& fresh, const TDrawnRegion& place,
                                                 TDrawResult& result)
    {
        for (const TPictureRef& next : job_.more) {
            const std::vector<std::int32_t>& tried = result.moreTried;
            if (!suits(next) || std::find(tried.begin(), tried.end(), next.id) != tried.end()) continue;
            result.moreTried.push_back(next.id);
            if (fresh(next.id) && DrawSecondary(next, place)) return next.id;
        }
        return std::nullopt;
    }

    // A secondary monitor's picture that cannot be opened (locked, gone meanwhile) is passed
    // over like a damaged one; only the primary's failure is the change's.
    bool DrawSecondary(const TPictureRef& picture, const TDrawnRegion& place)
    {
        try {
            return Draw(picture, place);
        } catch (const EFOpenError&) {
            return false;
        }
    }

    bool Draw(const TPictureRef& picture, const TDrawnRegion& place)
    {
        TDrawnRegion region = place;
        region.id = picture.id;
        if (!CopyDrawnRegion(drawn_, region, canvas_)) {
            const TBoxRegion area{region.at.x, region.at.y, region.width, region.height};
            if (!HasFile(picture.path) ||
                RenderPictureIntoRegion(picture.path, area, mode_, background_, canvas_, cut_) != TPictureStatus::Ok)
                return false;
        }
        drawn_.push_back(region);
        return true;
    }

    const TDrawJob& job_;
    TDesktopBox box_;
    TRgb background_;
    TBitmap canvas_;
    TFitMode mode_ = TFitMode::Fill;
    TFillCut cut_ = TFillCut::Centre;
    std::vector<TDrawnRegion> drawn_;
};

// The system's per-monitor wallpaper is made once the picture is ready, whatever the
// placement: through it the change also asks whether Windows' own slideshow runs.
TDrawResult WriteAndSet(const TDrawJob& job)
{
    TWallpaperSystem& system = job.wallpaperSystem ? *job.wallpaperSystem : SystemWallpaper();
    TDrawResult result;
    const TPlacement chosen = job.placement;
    std::unique_ptr<TMonitorWallpaper> shell;
    if (IsRenderedPlacement(chosen)) {
        TDesktopPainter painter(job);
        if (!painter.Paint(chosen, result)) return TDrawResult{};
        result.placement = chosen;
        shell = system.OpenMonitorWallpaper();
        ShowDrawnDesktop(painter.TakeDesktop(), chosen, job.wallpaperPath, shell.get(), system.TileAnchor());
    } else {
        const TConvertResult converted = ConvertPictureToBmp(job.wanted.front().path, job.wallpaperPath);
        if (converted.status != TPictureStatus::Ok) return result;
        result.shown = {job.wanted.front().id};
        result.placement =
            ResolvePlacement(chosen, converted.width, converted.height, job.screen.width, job.screen.height);
        SetDesktopWallpaper(job.wallpaperPath, *result.placement);
        shell = system.OpenMonitorWallpaper();
    }
    result.systemSlideshow = shell ? shell->Slideshow() : TSystemSlideshow::Unknown;
    return result;
}

}  // namespace

TDrawResult DrawWallpaper(const TDrawJob& job)
{
    try {
        TDrawResult result = WriteAndSet(job);
        if (result.placement) ShowOnLockScreen(job.lockScreen, job.wanted.front().path);
        return result;
    } catch (...) {
        TDrawResult failed;
        failed.error = std::current_exception();
        return failed;
    }
}

}  // namespace tapistro
