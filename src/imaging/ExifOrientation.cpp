#include "imaging/ExifOrientation.h"

#include <cstring>
#include <optional>
#include <utility>

#include "imaging/PixelRows.h"

namespace tapistro::imaging {

namespace {

class TTiffReader {
public:
    TTiffReader(const std::uint8_t* data, std::size_t length, bool bigEndian)
        : data_(data), length_(length), bigEndian_(bigEndian)
    {
    }

    bool Has(std::size_t offset, std::size_t size) const { return offset <= length_ && size <= length_ - offset; }

    std::uint32_t Read(std::size_t offset, int size) const
    {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t byte = data_[offset + (bigEndian_ ? i : size - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t length_;
    bool bigEndian_;
};

constexpr std::uint8_t kExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kCompressionTag = 0x0103;
constexpr std::uint32_t kThumbnailOffsetTag = 0x0201;
constexpr std::uint32_t kThumbnailLengthTag = 0x0202;
constexpr std::uint32_t kTypeShort = 3;
constexpr std::uint32_t kTypeLong = 4;
constexpr std::uint32_t kJpegCompression = 6;
constexpr std::size_t kEntryBytes = 12;

// A TIFF block: its byte order and its magic number.
bool OpenTiffBlock(const std::uint8_t* tiff, std::size_t length, std::optional<TTiffReader>& reader)
{
    if (length < 8 || tiff[0] != tiff[1] || (tiff[0] != 'I' && tiff[0] != 'M')) return false;
    reader.emplace(tiff, length, tiff[0] == 'M');
    return reader->Read(2, 2) == 42;
}

// The TIFF block after the EXIF signature, or false when the segment is none.
bool OpenTiff(const std::uint8_t* segment, std::size_t length, std::optional<TTiffReader>& reader)
{
    if (length < sizeof kExifSignature || std::memcmp(segment, kExifSignature, sizeof kExifSignature) != 0)
        return false;
    return OpenTiffBlock(segment + sizeof kExifSignature, length - sizeof kExifSignature, reader);
}

int OrientationOfTiff(const TTiffReader& reader)
{
    const std::size_t directory = reader.Read(4, 4);
    if (!reader.Has(directory, 2)) return 1;
    const std::size_t entries = reader.Read(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (!reader.Has(entry, kEntryBytes)) return 1;
        if (reader.Read(entry, 2) != kOrientationTag) continue;
        if (reader.Read(entry + 2, 2) != kTypeShort || reader.Read(entry + 4, 4) < 1) return 1;
        const std::uint32_t orientation = reader.Read(entry + 8, 2);
        return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    }
    return 1;
}

// Calls visit(tag, entryOffset) for each entry of the directory at offset; false when the
// directory does not lie wholly inside the block.
template <typename Visit>
bool ForEachEntry(const TTiffReader& reader, std::size_t directory, Visit visit)
{
    if (!reader.Has(directory, 2)) return false;
    const std::size_t entries = reader.Read(directory, 2);
    if (!reader.Has(directory + 2, entries * kEntryBytes + 4)) return false;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        visit(reader.Read(entry, 2), entry);
    }
    return true;
}

// A single SHORT or LONG value of an entry, or nothing.
std::optional<std::uint32_t> WholeNumber(const TTiffReader& reader, std::size_t entry)
{
    const std::uint32_t type = reader.Read(entry + 2, 2);
    if (reader.Read(entry + 4, 4) != 1) return std::nullopt;
    if (type == kTypeShort) return reader.Read(entry + 8, 2);
    if (type == kTypeLong) return reader.Read(entry + 8, 4);
    return std::nullopt;
}

}  // namespace

int ExifOrientation(const std::uint8_t* segment, std::size_t length)
{
    std::optional<TTiffReader> reader;
    return OpenTiff(segment, length, reader) ? OrientationOfTiff(*reader) : 1;
}

int ExifBlockOrientation(const std::uint8_t* block, std::size_t length)
{
    std::optional<TTiffReader> reader;
    if (OpenTiff(block, length, reader) || OpenTiffBlock(block, length, reader)) return OrientationOfTiff(*reader);
    return 1;
}

bool ExifThumbnail(const std::uint8_t* segment, std::size_t length, std::size_t& offset, std::size_t& size)
{
    std::optional<TTiffReader> reader;
    if (!OpenTiff(segment, length, reader)) return false;
    const std::size_t firstDirectory = reader->Read(4, 4);
    if (!ForEachEntry(*reader, firstDirectory, [](std::uint32_t, std::size_t) {})) return false;
    const std::size_t secondDirectory =
        reader->Read(firstDirectory + 2 + reader->Read(firstDirectory, 2) * kEntryBytes, 4);
    if (secondDirectory == 0) return false;
    std::optional<std::uint32_t> compression, start, byteCount;
    const bool secondWhole = ForEachEntry(*reader, secondDirectory, [&](std::uint32_t tag, std::size_t entry) {
        if (tag == kCompressionTag) compression = WholeNumber(*reader, entry);
        if (tag == kThumbnailOffsetTag) start = WholeNumber(*reader, entry);
        if (tag == kThumbnailLengthTag) byteCount = WholeNumber(*reader, entry);
    });
    if (!secondWhole || compression != kJpegCompression || !start || !byteCount || *byteCount < 4 ||
        !reader->Has(*start, *byteCount))
        return false;
    offset = sizeof kExifSignature + *start;
    size = *byteCount;
    // A JPEG stream starts with its start-of-image marker.
    return segment[offset] == 0xFF && segment[offset + 1] == 0xD8;
}

bool TOrientingSink::Begin(std::uint32_t width, std::uint32_t height)
{
    width_ = width;
    height_ = height;
    row_.resize(std::size_t{width} * 3);
    if (!SwapsSides(orientation_)) return target_.Begin(width, height);
    if (!target_.Begin(height, width)) return false;
    whole_.resize(std::size_t{width} * height * 3);
    return true;
}

bool TOrientingSink::PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout)
{
    if (y >= height_) return false;
    const bool mirrored = orientation_ == 2 || orientation_ == 3;
    const bool flipped = orientation_ == 3 || orientation_ == 4;
    if (SwapsSides(orientation_)) {
        RowToBgr(pixels, layout, width_, &whole_[std::size_t{y} * width_ * 3]);
        return true;
    }
    if (!mirrored) return target_.PutRow(flipped ? height_ - 1 - y : y, pixels, layout);
    RowToBgr(pixels, layout, width_, row_.data());
    for (std::uint32_t left = 0, right = width_ - 1; left < right; ++left, --right)
        for (int c = 0; c < 3; ++c)
            std::swap(row_[left * 3 + c], row_[right * 3 + c]);
    return target_.PutRow(flipped ? height_ - 1 - y : y, row_.data(), TRowLayout::Bgr);
}

bool TOrientingSink::Finish()
{
    if (!SwapsSides(orientation_)) return true;
    // The shown picture is height_ wide and width_ high; shown (x, y) comes from stored
    // (column, row) as the orientation says.
    std::vector<std::uint8_t> shownRow(std::size_t{height_} * 3);
    for (std::uint32_t y = 0; y < width_; ++y) {
        for (std::uint32_t x = 0; x < height_; ++x) {
            // 5 is the transposed picture; 6 turns it a quarter clockwise, 8 anticlockwise.
            const bool fromRight = orientation_ == 7 || orientation_ == 8;
            const bool fromBottom = orientation_ == 6 || orientation_ == 7;
            const std::uint32_t column = fromRight ? width_ - 1 - y : y;
            const std::uint32_t row = fromBottom ? height_ - 1 - x : x;
            std::memcpy(&shownRow[std::size_t{x} * 3], &whole_[(std::size_t{row} * width_ + column) * 3], 3);
        }
        if (!target_.PutRow(y, shownRow.data(), TRowLayout::Bgr)) return false;
    }
    return true;
}

}  // namespace tapistro::imaging
