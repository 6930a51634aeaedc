// A picture's or a monitor's shape, as "Match pictures to monitors" compares them.
#pragma once

#include <cstdint>

namespace tapistro {

// Unknown is a picture whose header has not been read yet; it fits any monitor.
enum class TPictureShape : std::uint8_t { Unknown, Landscape, Portrait, Square };

// The shape of width x height as shown (after the EXIF orientation): near square when the
// longer side is at most 6/5 of the shorter (a 5:4 monitor is landscape), else the longer
// side names it. Unknown for an empty size.
TPictureShape ShapeOf(std::int64_t width, std::int64_t height) noexcept;

// Whether a picture of this shape suits a monitor of that one: the same shape, or a
// picture whose shape is not known.
bool ShapeFits(TPictureShape picture, TPictureShape monitor) noexcept;

}  // namespace tapistro
