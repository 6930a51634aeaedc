// GIF through giflib: the first frame drawn on a bitmap of the logical screen's size, the
// rest of the screen in the background colour. Frames reaching past the screen are clipped;
// colour indices past the colour map show black.
#include <algorithm>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "imaging/Decoders.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureLimits.h"

namespace tapistro::imaging {

namespace {

// LZW turns one 12-bit code into at most 4096 pixels; a frame needing more pixels per byte
// of file than this cannot be real, so no memory is set aside for it.
constexpr std::uint64_t kMaxPixelsPerByte = 4096;

struct TGifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using TGifPtr = std::unique_ptr<GifFileType, TGifCloser>;

int ReadFromFile(GifFileType* gif, GifByteType* buffer, int length)
{
    return static_cast<int>(
        std::fread(buffer, 1, static_cast<std::size_t>(length), static_cast<std::FILE*>(gif->UserData)));
}

struct TColour {
    std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
};

// The 256 colours an index byte can name: the colour map's, black past its end.
std::vector<TColour> PaletteOf(const ColorMapObject* map, int transparentIndex)
{
    std::vector<TColour> palette(256);
    const int count = map ? std::min(map->ColorCount, 256) : 0;
    for (int i = 0; i < count; ++i)
        palette[i] = {map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 255};
    if (transparentIndex >= 0) palette[transparentIndex].alpha = 0;
    return palette;
}

// The transparent colour index of a graphic control extension, or -1.
int TransparentIndexOf(const GifByteType* block)
{
    if (!block || block[0] < 4 || !(block[1] & 1)) return -1;
    return block[4];
}

class TScreenWriter {
public:
    TScreenWriter(const GifFileType& gif, TRowSink& sink, const std::vector<TColour>& palette, bool transparent)
        : sink_(sink), palette_(palette), layout_(transparent ? TRowLayout::Bgra : TRowLayout::Bgr),
          width_(static_cast<std::uint32_t>(gif.SWidth))
    {
        if (gif.SColorMap && gif.SBackGroundColor >= 0 && gif.SBackGroundColor < gif.SColorMap->ColorCount) {
            const GifColorType& colour = gif.SColorMap->Colors[gif.SBackGroundColor];
            background_ = {colour.Blue, colour.Green, colour.Red, 255};
        }
        row_.resize(std::size_t{width_} * BytesPerPixel(layout_));
    }

    // Screen row y with the indices of a frame row drawn from column left on (null: none).
    bool PutRow(std::uint32_t y, const GifPixelType* indices, std::int64_t left, std::uint32_t count)
    {
        const std::uint32_t step = BytesPerPixel(layout_);
        for (std::uint32_t x = 0; x < width_; ++x) {
            const std::int64_t frameColumn = std::int64_t{x} - left;
            const bool inFrame = indices && frameColumn >= 0 && frameColumn < count;
            const TColour& colour = inFrame ? palette_[indices[frameColumn]] : background_;
            std::uint8_t* pixel = &row_[std::size_t{x} * step];
            pixel[0] = colour.blue;
            pixel[1] = colour.green;
            pixel[2] = colour.red;
            if (step == 4) pixel[3] = colour.alpha;
        }
        return sink_.PutRow(y, row_.data(), layout_);
    }

private:
    TRowSink& sink_;
    const std::vector<TColour>& palette_;
    TRowLayout layout_;
    std::uint32_t width_;
    TColour background_;
    std::vector<std::uint8_t> row_;
};

// Frame rows in the order the file stores them: four passes for an interlaced frame.
std::vector<std::uint32_t> StoredRowOrder(std::uint32_t height, bool interlaced)
{
    std::vector<std::uint32_t> order;
    order.reserve(height);
    if (!interlaced) {
        for (std::uint32_t y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    constexpr std::uint32_t kStart[] = {0, 4, 2, 1};
    constexpr std::uint32_t kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (std::uint32_t y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    return order;
}

TDecodeResult DrawFirstFrame(GifFileType* gif, TRowSink& sink, int transparentIndex, std::int64_t fileSize)
{
    if (DGifGetImageDesc(gif) == GIF_ERROR) return TDecodeResult::Damaged;
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0) return TDecodeResult::Damaged;
    const auto frameWidth = static_cast<std::uint32_t>(frame.Width);
    const auto frameHeight = static_cast<std::uint32_t>(frame.Height);
    const auto screenHeight = static_cast<std::uint32_t>(gif->SHeight);
    if (std::uint64_t{frameWidth} * frameHeight > static_cast<std::uint64_t>(fileSize) * kMaxPixelsPerByte)
        return TDecodeResult::Damaged;

    const std::vector<TColour> palette = PaletteOf(frame.ColorMap ? frame.ColorMap : gif->SColorMap, transparentIndex);
    TScreenWriter screen(*gif, sink, palette, transparentIndex >= 0);
    if (!sink.Begin(static_cast<std::uint32_t>(gif->SWidth), screenHeight)) return TDecodeResult::SinkFailed;

    // Frame rows that land on the screen; an interlaced frame's are kept until all passes are in.
    const std::int64_t top = frame.Top;
    const std::uint32_t firstVisible = static_cast<std::uint32_t>(std::clamp<std::int64_t>(-top, 0, frameHeight));
    const std::uint32_t endVisible =
        static_cast<std::uint32_t>(std::clamp<std::int64_t>(screenHeight - top, 0, frameHeight));
    const std::uint32_t visibleRows = endVisible > firstVisible ? endVisible - firstVisible : 0;
    std::vector<GifPixelType> kept(frame.Interlace ? std::size_t{visibleRows} * frameWidth : 0);
    std::vector<GifPixelType> line(frameWidth);

    std::uint32_t nextScreenRow = 0;
    const auto putBackgroundUpTo = [&](std::uint32_t end) {
        for (; nextScreenRow < end; ++nextScreenRow)
            if (!screen.PutRow(nextScreenRow, nullptr, 0, 0)) return false;
        return true;
    };
    for (const std::uint32_t frameRow : StoredRowOrder(frameHeight, frame.Interlace)) {
        if (DGifGetLine(gif, line.data(), static_cast<int>(frameWidth)) == GIF_ERROR) return TDecodeResult::Damaged;
        if (frameRow < firstVisible || frameRow >= endVisible) continue;
        if (frame.Interlace) {
            std::copy(line.begin(), line.end(), kept.begin() + std::ptrdiff_t{frameRow - firstVisible} * frameWidth);
            continue;
        }
        const auto screenRow = static_cast<std::uint32_t>(top + frameRow);
        if (!putBackgroundUpTo(screenRow) || !screen.PutRow(screenRow, line.data(), frame.Left, frameWidth))
            return TDecodeResult::SinkFailed;
        ++nextScreenRow;
    }
    for (std::uint32_t row = 0; row < visibleRows && frame.Interlace; ++row) {
        const auto screenRow = static_cast<std::uint32_t>(top + firstVisible + row);
        if (!putBackgroundUpTo(screenRow) ||
            !screen.PutRow(screenRow, &kept[std::size_t{row} * frameWidth], frame.Left, frameWidth))
            return TDecodeResult::SinkFailed;
        ++nextScreenRow;
    }
    return putBackgroundUpTo(screenHeight) ? TDecodeResult::Ok : TDecodeResult::SinkFailed;
}

}  // namespace

TDecodeResult DecodeGif(std::FILE* file, TRowSink& sink)
{
    const std::int64_t fileSize = SizeOfOpenFile(file);
    if (fileSize < 0) return TDecodeResult::Damaged;
    int error = 0;
    TGifPtr gif(DGifOpen(file, ReadFromFile, &error));
    if (!gif || !IsAcceptedSize(static_cast<std::uint32_t>(std::max(0, gif->SWidth)),
                                static_cast<std::uint32_t>(std::max(0, gif->SHeight))))
        return TDecodeResult::Damaged;

    int transparentIndex = -1;
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return TDecodeResult::Damaged;
        if (record == IMAGE_DESC_RECORD_TYPE) return DrawFirstFrame(gif.get(), sink, transparentIndex, fileSize);
        if (record != EXTENSION_RECORD_TYPE) return TDecodeResult::Damaged;  // ended before any frame
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) return TDecodeResult::Damaged;
        if (code == GRAPHICS_EXT_FUNC_CODE) transparentIndex = TransparentIndexOf(block);
        while (block)
            if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) return TDecodeResult::Damaged;
    }
}

}  // namespace tapistro::imaging
