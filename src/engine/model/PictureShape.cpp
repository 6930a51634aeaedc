/*
 * Sorts sizes into shapes by whole-number ratios and matches a picture's shape to a monitor's.
 */
#include "engine/model/PictureShape.h"

namespace tapistro {

TPictureShape ShapeOf(std::int64_t width, std::int64_t height) noexcept
{
    if (width <= 0 || height <= 0) return TPictureShape::Unknown;
    // 6/5 in whole numbers: no rounding decides a 6:5 picture.
    if (width * 5 <= height * 6 && height * 5 <= width * 6) return TPictureShape::Square;
    // 1280 x 1024 gets here as landscape: 1280 * 5 = 6400 is more than 1024 * 6 = 6144.
    return width > height ? TPictureShape::Landscape : TPictureShape::Portrait;
}

bool ShapeFits(TPictureShape picture, TPictureShape monitor) noexcept
{
    return picture == TPictureShape::Unknown || picture == monitor;
}

}  // namespace tapistro
