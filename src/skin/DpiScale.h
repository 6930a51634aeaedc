// The one rule that turns the windows' design, drawn in pixels at 96 dpi, into pixels at a
// window's DPI, and the choice of the skin's picture set for that DPI. No windows here, so
// the rule is tested natively.
#pragma once

#include <array>

namespace tapistro {

// The DPI the windows are designed at: 100 %.
inline constexpr int kDesignDpi = 96;

// A length (or an edge) of the design at `dpi`, rounded as MulDiv rounds: to the nearest
// pixel, halves away from zero. Every place, size, font height and picture goes through it.
int ScaleToDpi(int designPixels, int dpi) noexcept;

// The scales, in percent, the skin's pictures and icons are drawn for at build time
// (resources/make_skin.py draws the same list).
inline constexpr std::array<int, 7> kSkinScales{100, 125, 150, 175, 200, 250, 300};

// The picture set a window at `dpi` shows: the smallest scale at or above dpi / 96, so that
// pictures are only ever made smaller to fit; the largest set above 300 %.
int SkinScaleForDpi(int dpi) noexcept;

// The DPI a skin scale was drawn for (150 -> 144).
constexpr int DpiOfSkinScale(int percent) noexcept
{
    return kDesignDpi * percent / 100;
}

}  // namespace tapistro
