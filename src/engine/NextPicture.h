// Which picture a change applies next.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "engine/WallpaperFile.h"

namespace tapistro {

// Whether a change has anything to do: not with an empty list, nor with a single picture
// that is already current.
bool CanChange(const TWallpaperFiles& files, std::int32_t currentID);

// List order: the row after the current picture's row, wrapping to the first row; the
// first row when the current picture is not listed. Nothing for an empty list.
std::optional<std::int32_t> NextInListOrder(const TWallpaperFiles& files, std::int32_t currentID);

// Random order: a row drawn uniformly, drawn again while it is the current picture.
// Nothing when CanChange is false.
std::optional<std::int32_t> NextAtRandom(const TWallpaperFiles& files, std::int32_t currentID,
                                         std::mt19937& generator);

}  // namespace tapistro
