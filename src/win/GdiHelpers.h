// Small GDI questions several windows ask: a picture's size, a picture of the program's
// resources, and the size of one line of text. Header-only, as Win32Handles.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/TextConv.h"
#include "win/Win32Handles.h"

namespace tapistro {

// 0 x 0 for no picture.
inline SIZE BitmapSize(HBITMAP picture) noexcept
{
    BITMAP info{};
    if (picture == nullptr || GetObjectW(picture, sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// The picture's pixels as 32-bit top-down rows, 0x00RRGGBB in each pixel's low bytes as
// GetDIBits gives them; empty for no picture or when they cannot be read.
inline std::vector<std::uint32_t> TopDownPixels(HBITMAP picture)
{
    const SIZE size = BitmapSize(picture);
    if (size.cx <= 0 || size.cy <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
    if (!GetDIBits(dc.Get(), picture, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS)) return {};
    return pixels;
}

// A bitmap of the program's resources, by name, as a DIB section; none when missing.
inline TOwnedBitmap LoadResourcePicture(const wchar_t* name) noexcept
{
    return TOwnedBitmap(
        static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
}

// The box DrawTextW gives one line of the text in the font (ampersands drawn as they
// stand), measured on the window's DC; 0 x 0 when the window has no DC.
inline SIZE SingleLineTextSize(HWND window, HFONT font, const std::u16string& text)
{
    TWindowDC dc(window);
    if (!dc) return SIZE{0, 0};
    TSelectGuard selectFont(dc.Get(), font);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc.Get(), AsWide(text), static_cast<int>(text.size()), &measured,
              DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    return SIZE{measured.right - measured.left, measured.bottom - measured.top};
}

}  // namespace tapistro
