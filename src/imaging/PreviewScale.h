// What the preview decodes instead of the whole picture: the embedded thumbnail when it
// can stand for the picture, or a size reduced by the decoder that still covers the box.
#pragma once

#include <cstdint>

#include "imaging/Decoders.h"

namespace tapistro::imaging {

struct ReducedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The smallest size with the picture's proportions that still covers the options' fit box
// as the picture is shown (its sides swapped by a quarter-turning orientation); the
// picture's own size when there is no box or the picture is not bigger than it.
ReducedSize ReduceToCover(std::uint32_t width, std::uint32_t height, const DecodeOptions& options, int orientation);

// Whether a thumbnail, shown turned like the picture, covers the fit box (so the preview is
// not enlarged from it) and has the picture's proportions to within 1 %: thumbnails of
// another shape carry bars that would show in the preview.
bool ThumbnailCovers(std::uint32_t thumbnailWidth, std::uint32_t thumbnailHeight, std::uint32_t pictureWidth,
                     std::uint32_t pictureHeight, const DecodeOptions& options, int orientation);

}  // namespace tapistro::imaging
