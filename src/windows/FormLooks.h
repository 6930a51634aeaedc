// The label looks the secondary windows' layouts are made of.
#pragma once

#include "skin/WindowParts.h"

namespace tapistro::looks {

inline constexpr COLORREF Black = RGB(0, 0, 0);
inline constexpr COLORREF Navy = RGB(0, 0, 128);
inline constexpr COLORREF Purple = RGB(128, 0, 128);

// Single lines.
inline constexpr TLabelLook Plain{Black, TLabelFont::Regular, DT_LEFT, false, false};
inline constexpr TLabelLook Centred{Black, TLabelFont::Regular, DT_CENTER, false, false};
inline constexpr TLabelLook BoldCentred{Black, TLabelFont::Bold, DT_CENTER, false, false};
inline constexpr TLabelLook RightAligned{Black, TLabelFont::Regular, DT_RIGHT, false, false};
inline constexpr TLabelLook Link{Navy, TLabelFont::Underlined, DT_LEFT, false, false};
inline constexpr TLabelLook BoldLink{Navy, TLabelFont::BoldUnderlined, DT_LEFT, false, false};
inline constexpr TLabelLook BoldLinkCentred{Navy, TLabelFont::BoldUnderlined, DT_CENTER, true, false};

// Wrapped onto as many lines as they need, the block centred both ways.
inline constexpr TLabelLook Wrapped{Black, TLabelFont::Regular, DT_CENTER, true, true};
inline constexpr TLabelLook BoldWrapped{Black, TLabelFont::Bold, DT_CENTER, true, true};
inline constexpr TLabelLook NavyWrapped{Navy, TLabelFont::Regular, DT_CENTER, true, true};
inline constexpr TLabelLook PurpleWrapped{Purple, TLabelFont::Regular, DT_CENTER, true, true};

// A label's place from its left, top, width and height.
constexpr RECT Place(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

}  // namespace tapistro::looks
