// Sinks that keep the decoded picture in memory: whole (TBitmapSink) or reduced to a small
// box (TScalingSink, the preview).
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/Picture.h"
#include "imaging/RowSink.h"

namespace tapistro::imaging {

class TBitmapSink : public TRowSink {
public:
    explicit TBitmapSink(TBitmap& bitmap) : bitmap_(bitmap) {}
    bool Begin(std::uint32_t width, std::uint32_t height) override;
    bool PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout) override;

private:
    TBitmap& bitmap_;
};

// Averages the picture down to at most the box's size as rows arrive (each source pixel
// counts once, in whatever order rows come), then stretches that to exactly the box.
class TScalingSink : public TRowSink {
public:
    TScalingSink(std::uint32_t boxWidth, std::uint32_t boxHeight) : boxWidth_(boxWidth), boxHeight_(boxHeight) {}
    bool Begin(std::uint32_t width, std::uint32_t height) override;
    bool PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout) override;
    // The box-sized picture, transparency flattened, alpha 255.
    void Finish(TBitmap& preview) const;

private:
    struct Sum {
        std::uint64_t blue = 0, green = 0, red = 0, alpha = 0, count = 0;
    };

    std::uint32_t boxWidth_;
    std::uint32_t boxHeight_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t reducedWidth_ = 0;
    std::uint32_t reducedHeight_ = 0;
    std::vector<std::uint32_t> columnOf_;  // source column -> reduced column
    std::vector<Sum> sums_;                // reducedWidth_ x reducedHeight_, colours premultiplied
};

}  // namespace tapistro::imaging
