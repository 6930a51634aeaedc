#include "imaging/PreviewScale.h"

#include "imaging/ExifOrientation.h"

namespace tapistro::imaging {

ReducedSize ReduceToCover(std::uint32_t width, std::uint32_t height, const DecodeOptions& options, int orientation)
{
    const bool swapped = SwapsSides(orientation);
    const std::uint64_t boxWidth = swapped ? options.fitHeight : options.fitWidth;
    const std::uint64_t boxHeight = swapped ? options.fitWidth : options.fitHeight;
    if (!options.HasFitBox() || width <= boxWidth || height <= boxHeight) return {width, height};
    // The side that reaches the box first sets the scale; the other is rounded up so the
    // box stays covered.
    if (boxWidth * height >= boxHeight * width) {
        const std::uint64_t scaledHeight = (height * boxWidth + width - 1) / width;
        return {static_cast<std::uint32_t>(boxWidth), static_cast<std::uint32_t>(scaledHeight)};
    }
    const std::uint64_t scaledWidth = (width * boxHeight + height - 1) / height;
    return {static_cast<std::uint32_t>(scaledWidth), static_cast<std::uint32_t>(boxHeight)};
}

bool ThumbnailCovers(std::uint32_t thumbnailWidth, std::uint32_t thumbnailHeight, std::uint32_t pictureWidth,
                     std::uint32_t pictureHeight, const DecodeOptions& options, int orientation)
{
    const bool swapped = SwapsSides(orientation);
    const std::uint64_t boxWidth = swapped ? options.fitHeight : options.fitWidth;
    const std::uint64_t boxHeight = swapped ? options.fitWidth : options.fitHeight;
    const std::uint64_t width = thumbnailWidth, height = thumbnailHeight;
    if (width < boxWidth || height < boxHeight) return false;
    const std::uint64_t across = width * pictureHeight, down = height * pictureWidth;
    const std::uint64_t difference = across > down ? across - down : down - across;
    return difference * 100 <= across;
}

}  // namespace tapistro::imaging
