// A picture file opened with its decoder chosen, and the run of that decoder: shared by the
// conversion to wallpaper.bmp, the preview and a monitor's picture.
#pragma once

#include <string>

#include "imaging/Decoders.h"
#include "imaging/Picture.h"
#include "imaging/PictureFile.h"

namespace tapistro::imaging {

struct TOpenedPicture {
    TFilePtr file;
    TPictureFormat format = TPictureFormat::None;
};

// Opens the picture (throws EFOpenError) and chooses its decoder by its first bytes or,
// when they name no format, by its extension. The file is left at its start.
TOpenedPicture OpenPicture(const std::u16string& path);

// Runs the decoder of the picture from the file's position. A picture too big for the
// memory left is refused like any other that cannot be decoded.
TDecodeResult Decode(const TOpenedPicture& picture, TRowSink& sink, const TJpegOptions& options = {});

TPictureStatus StatusOf(TDecodeResult result);

}  // namespace tapistro::imaging
