// The picture pipeline: decoding picture files (JPEG, PNG, GIF, BMP, WebP and AVIF by our
// own decoders, the other formats by the system's codecs), writing wallpaper.bmp and
// decoding the small preview of the main window. Portable code; paths are UTF-16.
//
// A picture that cannot be decoded (bad data, a size past the limits, a truncated file)
// is reported as TPictureStatus::Damaged, never as a crash or an exception. Failures to
// open the picture or to write the bitmap are errors of the file system and are thrown
// (EFOpenError, EFCreateError from storage/StorageErrors.h), so the caller shows them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/PictureFormats.h"

namespace tapistro {

enum class TPictureStatus {
    Ok,
    NoDecoder,  // neither the file's signature nor its extension names a format we read,
                // or the system has no codec for it
    Damaged,    // the file is not a picture of its format, or one we refuse
};

// Largest picture accepted, in pixels, and largest side.
#ifdef TAPISTRO_FUZZING
// The fuzzers look for faults, not for the seconds a legitimately huge picture takes: a
// few hundred bytes of AV1 can declare a flat 100-megapixel frame.
inline constexpr std::uint64_t kMaxPicturePixels = 16ull * 1024 * 1024;
#else
inline constexpr std::uint64_t kMaxPicturePixels = 256ull * 1024 * 1024;
#endif
inline constexpr std::uint32_t kMaxPictureSide = 65535;

// Transparent pixels are drawn onto this colour (white) for the wallpaper and the preview.
inline constexpr std::uint8_t kFlattenRed = 255, kFlattenGreen = 255, kFlattenBlue = 255;

// A decoded picture: 32-bit pixels in memory order B, G, R, A, rows top-down, stride width*4.
struct TBitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

struct TConvertResult {
    TPictureStatus status = TPictureStatus::Damaged;
    std::uint32_t width = 0;  // of the picture as shown (after a JPEG's EXIF orientation)
    std::uint32_t height = 0;
};

// Decodes the picture at picturePath (decoder chosen by ChoosePictureFormat) and writes it as an
// uncompressed 24-bit bottom-up BMP at bmpPath. The BMP is written to bmpPath + ".tmp" and
// moved over bmpPath only when complete (a read-only, hidden or system target is replaced
// too); on any failure bmpPath is left as it was and the temporary file is removed.
// Throws EFOpenError when the picture cannot be opened, EFCreateError when the BMP cannot
// be written or moved into place.
TConvertResult ConvertPictureToBmp(const std::u16string& picturePath, const std::u16string& bmpPath);

// Decodes the whole picture into memory, alpha kept (tests, small pictures).
// Throws EFOpenError when the file cannot be opened.
TPictureStatus DecodePicture(const std::u16string& path, TBitmap& picture);

// Decodes the picture stretched to exactly boxWidth x boxHeight (proportions not kept, as
// the preview box shows it), transparency flattened, alpha 255. Much cheaper than a full
// decode for big JPEGs: decoded from the EXIF thumbnail when it covers the box and has the
// picture's proportions, else at a reduced DCT scale. Throws EFOpenError.
TPictureStatus DecodePreview(const std::u16string& path, std::uint32_t boxWidth, std::uint32_t boxHeight,
                             TBitmap& preview);

// Writes a bitmap as a 24-bit bottom-up BMP, transparency flattened, through a temporary
// file as ConvertPictureToBmp does. Throws EFCreateError.
void WriteBmpFile(const TBitmap& bitmap, const std::u16string& bmpPath);

}  // namespace tapistro
