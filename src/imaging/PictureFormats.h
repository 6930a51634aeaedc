// Which files are pictures and which decoder reads each: the one list of picture
// extensions (used by the folder scan, drops and the decoder choice; the open dialog's
// filter text lists the same) and the signatures that name a format by the file's first
// bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tapistro {

enum class TPictureFormat {
    None,
    Bmp,
    Jpeg,
    Gif,
    Png,
    WebP,
    Avif,
    SystemCodec,  // decoded by the system's codecs (WIC on Windows): HEIF, TIFF, JPEG XL, ...
};

struct TPictureExtension {
    std::u16string_view extension;  // with its dot, lower case
    TPictureFormat format;
};

// Every extension Tapistro takes as a picture's.
std::span<const TPictureExtension> PictureExtensions();

// Whether a file with this extension (with its dot) is a picture; letters A-Z are matched
// without regard to case, nothing else is folded.
bool IsPictureExtension(std::u16string_view extension);

// The decoder an extension names; None for anything else, or no extension.
TPictureFormat PictureFormatOfExtension(std::u16string_view extension);
TPictureFormat PictureFormatOfPath(std::u16string_view path);

// Bytes from the start of a file that PictureFormatOfSignature looks at.
inline constexpr std::size_t kSignatureBytes = 64;

// The format whose signature the file's first bytes carry, or None when none is known.
// A file often has the wrong extension (a PNG saved as .jpg); its signature does not lie.
TPictureFormat PictureFormatOfSignature(std::span<const std::uint8_t> head);

// The decoder for a file: by its signature when one is recognised, else by its extension.
TPictureFormat ChoosePictureFormat(std::span<const std::uint8_t> head, std::u16string_view path);

}  // namespace tapistro
