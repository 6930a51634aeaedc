#include "skin/DpiScale.h"

#include <cstdint>

namespace tapistro {

int ScaleToDpi(int designPixels, int dpi) noexcept
{
    const std::int64_t product = static_cast<std::int64_t>(designPixels) * dpi;
    const std::int64_t half = kDesignDpi / 2;
    const std::int64_t rounded = product >= 0 ? (product + half) / kDesignDpi : -((-product + half) / kDesignDpi);
    return static_cast<int>(rounded);
}

int SkinScaleForDpi(int dpi) noexcept
{
    for (const int percent : kSkinScales)
        if (DpiOfSkinScale(percent) >= dpi) return percent;
    return kSkinScales.back();
}

}  // namespace tapistro
