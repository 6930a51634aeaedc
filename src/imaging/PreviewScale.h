// What the preview and a monitor's picture decode instead of the whole picture: the
// embedded thumbnail when it can stand for the picture, or a size reduced by the decoder
// that is still big enough for the box.
#pragma once

#include <cstdint>

#include "imaging/Decoders.h"

namespace tapistro::imaging {

struct TReducedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Whether the picture (width x height as stored), scaled by numerator / denominator, is
// big enough for the options' fit box as the picture is shown (its sides swapped by a
// quarter-turning orientation): it covers the box, or with fitInside it reaches the box on
// the side where the picture fitted inside it does.
bool ScaledMeetsFitBox(std::uint32_t width, std::uint32_t height, unsigned numerator, unsigned denominator,
                       const TDecodeOptions& options, int orientation);

// The smallest size with the picture's proportions that is still big enough for the
// options' fit box (as ScaledMeetsFitBox tells); the picture's own size when there is no
// box or the picture is not bigger than it.
TReducedSize ReduceForFitBox(std::uint32_t width, std::uint32_t height, const TDecodeOptions& options, int orientation);

// Whether a thumbnail, shown turned like the picture, covers the fit box (so the preview is
// not enlarged from it) and has the picture's proportions to within 1 %: thumbnails of
// another shape carry bars that would show in the preview.
bool ThumbnailCovers(std::uint32_t thumbnailWidth, std::uint32_t thumbnailHeight, std::uint32_t pictureWidth,
                     std::uint32_t pictureHeight, const TDecodeOptions& options, int orientation);

}  // namespace tapistro::imaging
