#include "imaging/ExifOrientation.h"

#include <cstring>
#include <utility>

#include "imaging/PixelRows.h"

namespace tapistro::imaging {

namespace {

class TiffReader {
public:
    TiffReader(const std::uint8_t* data, std::size_t length, bool bigEndian)
        : data_(data), length_(length), bigEndian_(bigEndian) {}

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
constexpr std::uint32_t kTypeShort = 3;

}  // namespace

int ExifOrientation(const std::uint8_t* segment, std::size_t length)
{
    if (length < sizeof kExifSignature + 8 || std::memcmp(segment, kExifSignature, sizeof kExifSignature) != 0)
        return 1;
    const std::uint8_t* tiff = segment + sizeof kExifSignature;
    const std::size_t tiffLength = length - sizeof kExifSignature;
    bool bigEndian;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else
        return 1;
    const TiffReader reader(tiff, tiffLength, bigEndian);
    if (reader.Read(2, 2) != 42) return 1;
    const std::size_t directory = reader.Read(4, 4);
    if (!reader.Has(directory, 2)) return 1;
    const std::size_t entries = reader.Read(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * 12;
        if (!reader.Has(entry, 12)) return 1;
        if (reader.Read(entry, 2) != kOrientationTag) continue;
        if (reader.Read(entry + 2, 2) != kTypeShort || reader.Read(entry + 4, 4) < 1) return 1;
        const std::uint32_t orientation = reader.Read(entry + 8, 2);
        return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    }
    return 1;
}

bool OrientingSink::Begin(std::uint32_t width, std::uint32_t height)
{
    width_ = width;
    height_ = height;
    row_.resize(std::size_t{width} * 3);
    if (!SwapsSides(orientation_)) return target_.Begin(width, height);
    if (!target_.Begin(height, width)) return false;
    whole_.resize(std::size_t{width} * height * 3);
    return true;
}

bool OrientingSink::PutRow(std::uint32_t y, const std::uint8_t* pixels, RowLayout layout)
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
        for (int c = 0; c < 3; ++c) std::swap(row_[left * 3 + c], row_[right * 3 + c]);
    return target_.PutRow(flipped ? height_ - 1 - y : y, row_.data(), RowLayout::Bgr);
}

bool OrientingSink::Finish()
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
        if (!target_.PutRow(y, shownRow.data(), RowLayout::Bgr)) return false;
    }
    return true;
}

}  // namespace tapistro::imaging
