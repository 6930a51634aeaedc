// TEMPORARY (not committed): stand-in until the resampler lands.
#pragma once
#include <cstdint>
#include <string>
#include "imaging/Picture.h"
namespace tapistro {
enum class FitMode { Fill, Fit };
PictureStatus RenderPictureInto(const std::u16string& path, FitMode mode, std::uint32_t background, Bitmap& canvas,
                                std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
}  // namespace tapistro
