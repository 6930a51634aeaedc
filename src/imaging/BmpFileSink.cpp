#include "imaging/BmpFileSink.h"

#include <algorithm>

#include "imaging/PictureLimits.h"
#include "imaging/PixelRows.h"

namespace tapistro::imaging {

namespace {

constexpr std::size_t kHeaderBytes = 14 + 40;
constexpr std::size_t kBlockBytes = 2 * 1024 * 1024;

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool SeekTo(std::FILE* file, std::uint64_t offset)
{
#ifdef _WIN32
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

std::vector<std::uint8_t> BmpHeader24(std::uint32_t width, std::uint32_t height)
{
    const std::uint64_t imageBytes = std::uint64_t{BmpStride24(width)} * height;
    std::vector<std::uint8_t> header(kHeaderBytes, 0);
    header[0] = 'B';
    header[1] = 'M';
    PutLittleEndian(header, 2, static_cast<std::uint32_t>(kHeaderBytes + imageBytes), 4);
    PutLittleEndian(header, 10, kHeaderBytes, 4);
    PutLittleEndian(header, 14, 40, 4);
    PutLittleEndian(header, 18, width, 4);
    PutLittleEndian(header, 22, height, 4);  // positive: rows stored bottom-up
    PutLittleEndian(header, 26, 1, 2);       // planes
    PutLittleEndian(header, 28, 24, 2);      // bits per pixel
    PutLittleEndian(header, 34, static_cast<std::uint32_t>(imageBytes), 4);
    PutLittleEndian(header, 38, 2835, 4);  // 72 dots per inch
    PutLittleEndian(header, 42, 2835, 4);
    return header;
}

bool TBmpFileSink::Begin(std::uint32_t width, std::uint32_t height)
{
    if (!IsAcceptedSize(width, height)) return false;
    width_ = width;
    height_ = height;
    stride_ = BmpStride24(width);
    blockCapacity_ = static_cast<std::uint32_t>(std::max<std::size_t>(1, kBlockBytes / stride_));
    blockCapacity_ = std::min(blockCapacity_, height);
    block_.assign(stride_ * blockCapacity_, 0);
    const std::vector<std::uint8_t> header = BmpHeader24(width, height);
    return SeekTo(file_, 0) && std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

bool TBmpFileSink::PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout)
{
    if (y >= height_) return false;
    const std::uint32_t fileRow = height_ - 1 - y;
    const std::uint32_t blockIndex = fileRow / blockCapacity_;
    if (!blockEmpty_ && blockIndex != blockIndex_ && !FlushBlock()) return false;
    if (blockEmpty_) {
        blockIndex_ = blockIndex;
        lowestRow_ = highestRow_ = fileRow;
        blockEmpty_ = false;
    }
    lowestRow_ = std::min(lowestRow_, fileRow);
    highestRow_ = std::max(highestRow_, fileRow);
    RowToBgr(pixels, layout, width_, &block_[(fileRow % blockCapacity_) * stride_]);
    ++rowsPut_;
    return true;
}

bool TBmpFileSink::FlushBlock()
{
    const std::size_t firstSlot = lowestRow_ % blockCapacity_;
    const std::size_t bytes = std::size_t{highestRow_ - lowestRow_ + 1} * stride_;
    blockEmpty_ = true;
    return SeekTo(file_, kHeaderBytes + std::uint64_t{lowestRow_} * stride_) &&
           std::fwrite(&block_[firstSlot * stride_], 1, bytes, file_) == bytes;
}

bool TBmpFileSink::Finish()
{
    if (!blockEmpty_ && !FlushBlock()) return false;
    return rowsPut_ == height_ && std::fflush(file_) == 0 && !std::ferror(file_);
}

}  // namespace tapistro::imaging
