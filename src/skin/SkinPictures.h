// The skin's pictures as the program's resources hold them: every picture drawn for every
// scale of kSkinScales (resources/make_skin.py), named NAME_PERCENT, each a BMP file
// compressed with zlib. A window takes the set for its DPI.
#pragma once

#include <windows.h>

#include "win/Win32Handles.h"

namespace tapistro {

// How a picture is brought to a size its set was not drawn for. Pixel art whose colours
// mean something (the clipped magenta, the see-through colour) keeps whole pixels.
enum class TResize { Smooth, WholePixels };

// The picture as drawn for one scale (percent); none when the resource is missing or damaged.
TOwnedBitmap LoadSkinPictureAt(const wchar_t* name, int percent);

// The picture at a copy of `size`: the same picture when it has that size already.
TOwnedBitmap FitPicture(TOwnedBitmap picture, SIZE size, TResize resize);

// The picture for a window at `dpi`: from the set SkinScaleForDpi picks, at the size the
// design gives it at that DPI (only a DPI between two sets makes the set's picture smaller).
TOwnedBitmap LoadSkinPicture(const wchar_t* name, int dpi, TResize resize = TResize::Smooth);

}  // namespace tapistro
