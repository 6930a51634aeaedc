#include "imaging/MonitorRender.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "imaging/MemorySinks.h"
#include "imaging/OpenedPicture.h"
#include "imaging/RegionRenderSink.h"

namespace tapistro {

namespace {

using imaging::DecodeResult;

void CheckRegion(const Bitmap& target, BoxRegion region)
{
    const bool inside = std::uint64_t{region.left} + region.width <= target.width &&
                        std::uint64_t{region.top} + region.height <= target.height &&
                        target.pixels.size() == std::size_t{target.width} * target.height * 4;
    if (region.width == 0 || region.height == 0 || !inside)
        throw std::invalid_argument("the region to render into is empty or outside the bitmap");
}

// The decoder may reduce the picture as long as it stays big enough for the placement, but
// only by averaging.
imaging::JpegOptions RenderOptions(BoxRegion region, FitMode mode)
{
    imaging::JpegOptions options;
    options.fitWidth = region.width;
    options.fitHeight = region.height;
    options.fitInside = mode == FitMode::Fit;
    options.smoothReduction = true;
    return options;
}

PictureStatus Render(const imaging::OpenedPicture& picture, BoxRegion region, FitMode mode, Rgb background,
                     Bitmap& target)
{
    const imaging::JpegOptions options = RenderOptions(region, mode);
    imaging::RegionRenderSink sink(target, region, mode, background);
    const DecodeResult result = imaging::Decode(picture, sink, options);
    if (!sink.RowsOutOfOrder()) {
        if (result == DecodeResult::Ok && !sink.Finished()) return PictureStatus::Damaged;
        return imaging::StatusOf(result);
    }
    // Rows in an order the ring cannot follow: the whole (reduced) picture first.
    std::rewind(picture.file.get());
    Bitmap whole;
    imaging::BitmapSink wholeSink(whole);
    const PictureStatus status = imaging::StatusOf(imaging::Decode(picture, wholeSink, options));
    if (status == PictureStatus::Ok) RenderBitmapIntoRegion(whole, region, mode, background, target);
    return status;
}

}  // namespace

PictureStatus RenderPictureForBox(const std::u16string& picturePath, std::uint32_t boxWidth, std::uint32_t boxHeight,
                                  FitMode mode, Rgb background, Bitmap& out)
{
    out = {};
    if (boxWidth == 0 || boxHeight == 0) throw std::invalid_argument("the box to render is empty");
    Bitmap box{boxWidth, boxHeight, std::vector<std::uint8_t>(std::size_t{boxWidth} * boxHeight * 4)};
    const PictureStatus status =
        RenderPictureIntoRegion(picturePath, {0, 0, boxWidth, boxHeight}, mode, background, box);
    if (status == PictureStatus::Ok) out = std::move(box);
    return status;
}

PictureStatus RenderPictureIntoRegion(const std::u16string& picturePath, BoxRegion region, FitMode mode, Rgb background,
                                      Bitmap& target)
{
    CheckRegion(target, region);
    const imaging::OpenedPicture picture = imaging::OpenPicture(picturePath);
    PictureStatus status = PictureStatus::NoDecoder;
    if (picture.format != PictureFormat::None) {
        try {
            status = Render(picture, region, mode, background, target);
        } catch (const std::bad_alloc&) {
            status = PictureStatus::Damaged;
        }
    }
    if (status != PictureStatus::Ok) imaging::FillRegion(target, region, background);
    return status;
}

void RenderBitmapIntoRegion(const Bitmap& picture, BoxRegion region, FitMode mode, Rgb background, Bitmap& target)
{
    CheckRegion(target, region);
    imaging::RegionRenderSink sink(target, region, mode, background);
    bool drawn = sink.Begin(picture.width, picture.height);
    for (std::uint32_t y = 0; drawn && y < picture.height; ++y)
        drawn = sink.PutRow(y, &picture.pixels[std::size_t{y} * picture.width * 4], imaging::RowLayout::Bgra);
    if (!drawn) imaging::FillRegion(target, region, background);
}

}  // namespace tapistro
