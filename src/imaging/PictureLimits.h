// Checks every decoder makes on a picture's declared size before it allocates anything.
#pragma once

#include <cstdint>

#include "imaging/Picture.h"

namespace tapistro::imaging {

inline bool IsAcceptedSize(std::uint64_t width, std::uint64_t height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

}  // namespace tapistro::imaging
