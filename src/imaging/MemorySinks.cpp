#include "imaging/MemorySinks.h"

#include <algorithm>

#include "imaging/PictureLimits.h"
#include "imaging/PixelRows.h"

namespace tapistro::imaging {

bool TBitmapSink::Begin(std::uint32_t width, std::uint32_t height)
{
    if (!IsAcceptedSize(width, height)) return false;
    bitmap_.width = width;
    bitmap_.height = height;
    bitmap_.pixels.assign(std::size_t{width} * height * 4, 0);
    return true;
}

bool TBitmapSink::PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout)
{
    if (y >= bitmap_.height) return false;
    RowToBgra(pixels, layout, bitmap_.width, &bitmap_.pixels[std::size_t{y} * bitmap_.width * 4]);
    return true;
}

bool TScalingSink::Begin(std::uint32_t width, std::uint32_t height)
{
    if (!IsAcceptedSize(width, height) || boxWidth_ == 0 || boxHeight_ == 0) return false;
    width_ = width;
    height_ = height;
    reducedWidth_ = std::min(width, boxWidth_);
    reducedHeight_ = std::min(height, boxHeight_);
    columnOf_.resize(width);
    for (std::uint32_t x = 0; x < width; ++x)
        columnOf_[x] = static_cast<std::uint32_t>(std::uint64_t{x} * reducedWidth_ / width);
    sums_.assign(std::size_t{reducedWidth_} * reducedHeight_, Sum{});
    return true;
}

bool TScalingSink::PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout)
{
    if (y >= height_) return false;
    Sum* row =
        &sums_[std::size_t{static_cast<std::uint32_t>(std::uint64_t{y} * reducedHeight_ / height_)} * reducedWidth_];
    const std::uint32_t step = BytesPerPixel(layout);
    for (std::uint32_t x = 0; x < width_; ++x, pixels += step) {
        const std::uint32_t alpha = layout == TRowLayout::Bgra ? pixels[3] : 255;
        Sum& sum = row[columnOf_[x]];
        sum.blue += std::uint32_t{pixels[0]} * alpha;
        sum.green += std::uint32_t{pixels[1]} * alpha;
        sum.red += std::uint32_t{pixels[2]} * alpha;
        sum.alpha += alpha;
        ++sum.count;
    }
    return true;
}

void TScalingSink::Finish(TBitmap& preview) const
{
    std::vector<std::uint8_t> reduced(sums_.size() * 4);
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        const Sum& sum = sums_[i];
        if (sum.count == 0) continue;
        // Averages of premultiplied colour, then the uncovered share of the background.
        const std::uint64_t whole = sum.count * 255;
        const std::uint64_t uncovered = whole - sum.alpha;
        const auto flatten = [&](std::uint64_t value, std::uint64_t background) {
            return static_cast<std::uint8_t>((value + uncovered * background + whole / 2) / whole);
        };
        reduced[i * 4 + 0] = flatten(sum.blue, kFlattenBlue);
        reduced[i * 4 + 1] = flatten(sum.green, kFlattenGreen);
        reduced[i * 4 + 2] = flatten(sum.red, kFlattenRed);
        reduced[i * 4 + 3] = 255;
    }
    preview.width = boxWidth_;
    preview.height = boxHeight_;
    preview.pixels.resize(std::size_t{boxWidth_} * boxHeight_ * 4);
    for (std::uint32_t y = 0; y < boxHeight_; ++y) {
        const std::size_t sourceRow = std::size_t{y} * reducedHeight_ / boxHeight_;
        for (std::uint32_t x = 0; x < boxWidth_; ++x) {
            const std::size_t sourceColumn = std::size_t{x} * reducedWidth_ / boxWidth_;
            const std::uint8_t* source = &reduced[(sourceRow * reducedWidth_ + sourceColumn) * 4];
            std::copy(source, source + 4, &preview.pixels[(std::size_t{y} * boxWidth_ + x) * 4]);
        }
    }
}

}  // namespace tapistro::imaging
