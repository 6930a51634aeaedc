#include "imaging/PreviewScale.h"

#include "imaging/ExifOrientation.h"

namespace tapistro::imaging {

namespace {

struct TStoredBox {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The fit box as it lies over the stored picture.
TStoredBox StoredBoxOf(const TDecodeOptions& options, int orientation)
{
    if (SwapsSides(orientation)) return {options.fitHeight, options.fitWidth};
    return {options.fitWidth, options.fitHeight};
}

}  // namespace

bool ScaledMeetsFitBox(std::uint32_t width, std::uint32_t height, unsigned numerator, unsigned denominator,
                       const TDecodeOptions& options, int orientation)
{
    const TStoredBox box = StoredBoxOf(options, orientation);
    const bool wide = std::uint64_t{width} * numerator >= box.width * denominator;
    const bool tall = std::uint64_t{height} * numerator >= box.height * denominator;
    // Fitted inside, the picture meets the box with the side that is relatively the longer.
    return options.fitInside ? wide || tall : wide && tall;
}

TReducedSize ReduceForFitBox(std::uint32_t width, std::uint32_t height, const TDecodeOptions& options, int orientation)
{
    if (!options.HasFitBox() || !ScaledMeetsFitBox(width, height, 1, 1, options, orientation)) return {width, height};
    const TStoredBox box = StoredBoxOf(options, orientation);
    // Covering, the side that reaches the box first sets the scale; fitting inside, the side
    // that reaches it last. The other side is rounded up so the box stays met.
    const bool byWidth = (box.width * height >= box.height * width) != options.fitInside;
    if (byWidth) {
        const std::uint64_t scaledHeight = (height * box.width + width - 1) / width;
        return {static_cast<std::uint32_t>(box.width), static_cast<std::uint32_t>(scaledHeight)};
    }
    const std::uint64_t scaledWidth = (width * box.height + height - 1) / height;
    return {static_cast<std::uint32_t>(scaledWidth), static_cast<std::uint32_t>(box.height)};
}

bool ThumbnailCovers(std::uint32_t thumbnailWidth, std::uint32_t thumbnailHeight, std::uint32_t pictureWidth,
                     std::uint32_t pictureHeight, const TDecodeOptions& options, int orientation)
{
    const TStoredBox box = StoredBoxOf(options, orientation);
    const std::uint64_t width = thumbnailWidth, height = thumbnailHeight;
    if (width < box.width || height < box.height) return false;
    const std::uint64_t across = width * pictureHeight, down = height * pictureWidth;
    const std::uint64_t difference = across > down ? across - down : down - across;
    return difference * 100 <= across;
}

}  // namespace tapistro::imaging
