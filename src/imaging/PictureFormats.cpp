#include "imaging/PictureFormats.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "storage/PathParts.h"
#include "storage/TextConv.h"

namespace tapistro {

namespace {

using namespace std::string_view_literals;

constexpr TPictureExtension kPictureExtensions[] = {
    {u".bmp", TPictureFormat::Bmp},          {u".gif", TPictureFormat::Gif},
    {u".png", TPictureFormat::Png},          {u".jpg", TPictureFormat::Jpeg},
    {u".jpeg", TPictureFormat::Jpeg},        {u".webp", TPictureFormat::WebP},
    {u".avif", TPictureFormat::Avif},        {u".heic", TPictureFormat::SystemCodec},
    {u".heif", TPictureFormat::SystemCodec}, {u".jxl", TPictureFormat::SystemCodec},
    {u".tif", TPictureFormat::SystemCodec},  {u".tiff", TPictureFormat::SystemCodec},
    {u".jxr", TPictureFormat::SystemCodec},  {u".wdp", TPictureFormat::SystemCodec},
};

// Bytes at a fixed place from the start of the file; a second part, when given, must be
// there too (RIFF files name their kind eight bytes in).
struct TSignature {
    std::size_t offset;
    std::string_view bytes;
    TPictureFormat format;
    std::size_t secondOffset = 0;
    std::string_view secondBytes = {};
};

constexpr TSignature kSignatures[] = {
    {0, "\xFF\xD8\xFF"sv, TPictureFormat::Jpeg},
    {0, "\x89PNG\r\n\x1A\n"sv, TPictureFormat::Png},
    {0, "GIF87a"sv, TPictureFormat::Gif},
    {0, "GIF89a"sv, TPictureFormat::Gif},
    {0, "BM"sv, TPictureFormat::Bmp},
    {0, "RIFF"sv, TPictureFormat::WebP, 8, "WEBP"sv},
    // What the system's codecs read: TIFF and BigTIFF (and the camera RAW files built on
    // TIFF: DNG, CR2, NEF, ARW, ...), JPEG XR, JPEG XL (bare and in its box), icons, DDS,
    // and the camera RAW files of their own signature (ORF, RW2, RAF).
    {0, "II*\0"sv, TPictureFormat::SystemCodec},
    {0, "MM\0*"sv, TPictureFormat::SystemCodec},
    {0, "II+\0"sv, TPictureFormat::SystemCodec},
    {0, "MM\0+"sv, TPictureFormat::SystemCodec},
    {0, "II\xBC"sv, TPictureFormat::SystemCodec},
    {0, "\xFF\x0A"sv, TPictureFormat::SystemCodec},
    {0, "\0\0\0\x0CJXL \r\n\x87\n"sv, TPictureFormat::SystemCodec},
    {0, "\0\0\x01\0"sv, TPictureFormat::SystemCodec},
    {0, "DDS "sv, TPictureFormat::SystemCodec},
    {0, "IIRO"sv, TPictureFormat::SystemCodec},
    {0, "IIRS"sv, TPictureFormat::SystemCodec},
    {0, "MMOR"sv, TPictureFormat::SystemCodec},
    {0, "IIU\0"sv, TPictureFormat::SystemCodec},
    {0, "FUJIFILMCCD-RAW"sv, TPictureFormat::SystemCodec},
};

// Brands of an ISO media file ("ftyp" box) that make it an AVIF picture or sequence, and
// those of the other HEIF pictures (HEIC, and Canon's CR3 raw files).
constexpr std::string_view kAvifBrands[] = {"avif"sv, "avis"sv};
constexpr std::string_view kHeifBrands[] = {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv,
                                            "hevx"sv, "mif1"sv, "msf1"sv, "crx "sv};

bool HasBytes(std::span<const std::uint8_t> head, std::size_t offset, std::string_view bytes)
{
    if (bytes.empty()) return true;
    return offset <= head.size() && bytes.size() <= head.size() - offset &&
           std::memcmp(head.data() + offset, bytes.data(), bytes.size()) == 0;
}

// The brands of the "ftyp" box that opens an ISO media file: the major brand, then the
// compatible ones, as far as the box and the head reach. False when there is no such box.
template <typename Visit>
bool ForEachBrand(std::span<const std::uint8_t> head, Visit visit)
{
    if (!HasBytes(head, 4, "ftyp"sv) || head.size() < 12) return false;
    const std::size_t boxSize =
        (std::size_t{head[0]} << 24) | (std::size_t{head[1]} << 16) | (std::size_t{head[2]} << 8) | head[3];
    const std::size_t end = std::min(boxSize, head.size());
    visit(std::string_view(reinterpret_cast<const char*>(head.data()) + 8, 4));
    for (std::size_t at = 16; at + 4 <= end; at += 4)
        visit(std::string_view(reinterpret_cast<const char*>(head.data()) + at, 4));
    return true;
}

TPictureFormat FormatOfIsoMedia(std::span<const std::uint8_t> head)
{
    bool avif = false, heif = false;
    const auto isOneOf = [](std::string_view brand, const auto& brands) {
        return std::find(std::begin(brands), std::end(brands), brand) != std::end(brands);
    };
    ForEachBrand(head, [&](std::string_view brand) {
        avif = avif || isOneOf(brand, kAvifBrands);
        heif = heif || isOneOf(brand, kHeifBrands);
    });
    if (avif) return TPictureFormat::Avif;
    return heif ? TPictureFormat::SystemCodec : TPictureFormat::None;
}

}  // namespace

std::span<const TPictureExtension> PictureExtensions()
{
    return kPictureExtensions;
}

TPictureFormat PictureFormatOfExtension(std::u16string_view extension)
{
    for (const TPictureExtension& known : kPictureExtensions)
        if (SameText(extension, known.extension)) return known.format;
    return TPictureFormat::None;
}

bool IsPictureExtension(std::u16string_view extension)
{
    return PictureFormatOfExtension(extension) != TPictureFormat::None;
}

TPictureFormat PictureFormatOfPath(std::u16string_view path)
{
    return PictureFormatOfExtension(ExtensionOf(path));
}

TPictureFormat PictureFormatOfSignature(std::span<const std::uint8_t> head)
{
    for (const TSignature& signature : kSignatures)
        if (HasBytes(head, signature.offset, signature.bytes) &&
            HasBytes(head, signature.secondOffset, signature.secondBytes))
            return signature.format;
    return FormatOfIsoMedia(head);
}

TPictureFormat ChoosePictureFormat(std::span<const std::uint8_t> head, std::u16string_view path)
{
    const TPictureFormat bySignature = PictureFormatOfSignature(head);
    return bySignature != TPictureFormat::None ? bySignature : PictureFormatOfPath(path);
}

}  // namespace tapistro
