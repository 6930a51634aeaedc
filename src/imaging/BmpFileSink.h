// Writes rows into an uncompressed 24-bit bottom-up BMP file as they are decoded. Rows are
// gathered in a block of neighbouring file rows and each block is written at its offset in
// one large write, so a picture of any size needs only the block's memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "imaging/RowSink.h"

namespace tapistro::imaging {

class TBmpFileSink : public TRowSink {
public:
    explicit TBmpFileSink(std::FILE* file) : file_(file) {}

    bool Begin(std::uint32_t width, std::uint32_t height) override;
    // Rows should come in order, downwards or upwards, for the blocks to fill up.
    bool PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout) override;
    // Writes what is left; false when a write failed or a row never came.
    bool Finish();

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

private:
    bool FlushBlock();

    std::FILE* file_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::size_t stride_ = 0;
    std::uint32_t blockCapacity_ = 0;  // file rows a block holds
    std::uint32_t blockIndex_ = 0;     // which block of file rows is in memory
    std::uint32_t lowestRow_ = 0;      // filled file rows of the block, lowest and highest
    std::uint32_t highestRow_ = 0;
    bool blockEmpty_ = true;
    std::uint64_t rowsPut_ = 0;
    std::vector<std::uint8_t> block_;
};

// Writes a BMP file header and a BITMAPINFOHEADER for a 24-bit bottom-up picture.
std::vector<std::uint8_t> BmpHeader24(std::uint32_t width, std::uint32_t height);

// Bytes of one 24-bit row, padded to a multiple of four.
constexpr std::size_t BmpStride24(std::uint32_t width)
{
    return (std::size_t{width} * 3 + 3) & ~std::size_t{3};
}

}  // namespace tapistro::imaging
