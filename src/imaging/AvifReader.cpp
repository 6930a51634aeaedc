// AVIF through libavif and dav1d. libavif reads the file through our reader, only the
// parts it asks for; AV1 decodes whole frames (there is no reduced decode either), so the
// first frame is decoded entirely and then converted to 8-bit BGR(A) in bands of rows, each band a view of the frame
// widened by a few rows so the chroma upsampling at its edges sees the same neighbours as over the whole frame. Besides
// dav1d's frame only a band is held, unless the picture is turned a quarter (the orienting sink keeps it whole).
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <avif/avif.h>

#include "imaging/Decoders.h"
#include "imaging/ExifOrientation.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureLimits.h"
#include "imaging/PreviewScale.h"

namespace tapistro::imaging {

namespace {

constexpr std::uint32_t kBandRows = 64;
// Rows converted above and below a band and then dropped: bilinear chroma upsampling
// reaches one chroma row (two picture rows) beyond a row; four keep views on even rows.
constexpr std::uint32_t kBandMargin = 4;

// libavif's view of the open file: each read is served from one buffer, which the next
// read reuses (the reader is not persistent, so libavif copies what it keeps).
struct FileReader {
    avifIO io{};
    std::FILE* file = nullptr;
    std::uint64_t size = 0;
    std::vector<std::uint8_t> buffer;
};

avifResult ReadFromFile(avifIO* io, uint32_t, uint64_t offset, size_t size, avifROData* out)
{
    auto* reader = reinterpret_cast<FileReader*>(io);
    if (offset > reader->size) return AVIF_RESULT_IO_ERROR;
    const std::size_t available = static_cast<std::size_t>(std::min<std::uint64_t>(size, reader->size - offset));
    reader->buffer.resize(available);
    if (available != 0 && !ReadOpenFileAt(reader->file, offset, reader->buffer.data(), available))
        return AVIF_RESULT_IO_ERROR;
    out->data = reader->buffer.data();
    out->size = available;
    return AVIF_RESULT_OK;
}

struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};

// The EXIF orientation that shows the picture as its rotation (irot, anticlockwise quarter
// turns) followed by its mirror (imir: 0 exchanges top and bottom, 1 left and right) do.
int OrientationOf(const avifImage& image)
{
    static constexpr int kByTurnsAndMirror[4][3] = {{1, 4, 2}, {8, 5, 7}, {3, 2, 4}, {6, 7, 5}};
    const int turns = (image.transformFlags & AVIF_TRANSFORM_IROT) ? image.irot.angle & 3 : 0;
    const int mirror = (image.transformFlags & AVIF_TRANSFORM_IMIR) ? 1 + (image.imir.mode & 1) : 0;
    return kByTurnsAndMirror[turns][mirror];
}

RowLayout LayoutOf(const avifImage& image)
{
    return image.alphaPlane ? RowLayout::Bgra : RowLayout::Bgr;
}

// Converts rows [top, top + rows) of the frame into converted (8-bit BGR or BGRA, stride
// width times the layout's bytes); false when libavif refuses.
bool ConvertBand(const avifImage& image, std::uint32_t top, std::uint32_t rows, bool fastUpsampling,
                 std::vector<std::uint8_t>& converted)
{
    const avifCropRect rect{0, top, image.width, rows};
    avifImage* view = avifImageCreateEmpty();
    if (!view) throw std::bad_alloc();
    const std::unique_ptr<avifImage, decltype(&avifImageDestroy)> owned(view, avifImageDestroy);
    if (avifImageSetViewRect(view, &image, &rect) != AVIF_RESULT_OK) return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, view);
    rgb.format = LayoutOf(image) == RowLayout::Bgra ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
    rgb.depth = 8;
    if (fastUpsampling) rgb.chromaUpsampling = AVIF_CHROMA_UPSAMPLING_FASTEST;
    rgb.rowBytes = image.width * BytesPerPixel(LayoutOf(image));
    converted.resize(std::size_t{rgb.rowBytes} * rows);
    rgb.pixels = converted.data();
    return avifImageYUVToRGB(view, &rgb) == AVIF_RESULT_OK;
}

// Converts the frame band by band and hands its rows on.
DecodeResult ConvertRows(const avifImage& image, RowSink& sink)
{
    const RowLayout layout = LayoutOf(image);
    const std::size_t stride = std::size_t{image.width} * BytesPerPixel(layout);
    std::vector<std::uint8_t> converted;
    for (std::uint32_t top = 0; top < image.height; top += kBandRows) {
        const std::uint32_t bottom = std::min(image.height, top + kBandRows);
        const std::uint32_t viewTop = top > kBandMargin ? top - kBandMargin : 0;
        const std::uint32_t viewBottom = std::min(image.height, bottom + kBandMargin);
        if (!ConvertBand(image, viewTop, viewBottom - viewTop, false, converted)) return DecodeResult::Damaged;
        for (std::uint32_t y = top; y < bottom; ++y)
            if (!sink.PutRow(y, &converted[(y - viewTop) * stride], layout)) return DecodeResult::SinkFailed;
    }
    return DecodeResult::Ok;
}

// The preview's reduced picture: AV1 has no reduced decode, so the whole frame is decoded,
// but only the rows and columns nearest to those of the reduced size are converted and
// handed on (each from a band of two rows, the smallest view of subsampled chroma).
DecodeResult ConvertSampledRows(const avifImage& image, ReducedSize reduced, RowSink& sink)
{
    const RowLayout layout = LayoutOf(image);
    const std::uint32_t bytes = BytesPerPixel(layout);
    std::vector<std::uint8_t> converted, row(std::size_t{reduced.width} * bytes);
    for (std::uint32_t y = 0; y < reduced.height; ++y) {
        const std::uint32_t source =
            static_cast<std::uint32_t>((2ull * y + 1) * image.height / (2ull * reduced.height));
        const std::uint32_t top = source & ~1u;
        if (!ConvertBand(image, top, std::min(2u, image.height - top), true, converted)) return DecodeResult::Damaged;
        const std::uint8_t* line = &converted[std::size_t{source - top} * image.width * bytes];
        for (std::uint32_t x = 0; x < reduced.width; ++x) {
            const std::uint64_t column = (2ull * x + 1) * image.width / (2ull * reduced.width);
            std::memcpy(&row[std::size_t{x} * bytes], line + column * bytes, bytes);
        }
        if (!sink.PutRow(y, row.data(), layout)) return DecodeResult::SinkFailed;
    }
    return DecodeResult::Ok;
}

}  // namespace

DecodeResult DecodeAvif(std::FILE* file, RowSink& sink, const DecodeOptions& options)
{
    const std::int64_t fileSize = SizeOfOpenFile(file);
    if (fileSize <= 0) return DecodeResult::Damaged;
    FileReader reader;
    reader.io.read = ReadFromFile;
    reader.io.sizeHint = static_cast<std::uint64_t>(fileSize);
    reader.file = file;
    reader.size = static_cast<std::uint64_t>(fileSize);

    const std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) throw std::bad_alloc();
    decoder->maxThreads = 1;
    decoder->imageSizeLimit = static_cast<std::uint32_t>(kMaxPicturePixels);
    decoder->imageDimensionLimit = kMaxPictureSide;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    avifDecoderSetIO(decoder.get(), &reader.io);
    if (avifDecoderParse(decoder.get()) != AVIF_RESULT_OK) return DecodeResult::Damaged;
    const avifImage& image = *decoder->image;
    if (!IsAcceptedSize(image.width, image.height)) return DecodeResult::Damaged;
    if (avifDecoderNextImage(decoder.get()) != AVIF_RESULT_OK) return DecodeResult::Damaged;

    const int orientation = options.applyOrientation ? OrientationOf(image) : 1;
    const ReducedSize reduced = ReduceToCover(image.width, image.height, options, orientation);
    OrientingSink oriented(sink);
    oriented.SetOrientation(orientation);
    if (!oriented.Begin(reduced.width, reduced.height)) return DecodeResult::SinkFailed;
    const DecodeResult converted =
        reduced.width < image.width ? ConvertSampledRows(image, reduced, oriented) : ConvertRows(image, oriented);
    if (converted != DecodeResult::Ok) return converted;
    return oriented.Finish() ? DecodeResult::Ok : DecodeResult::SinkFailed;
}

}  // namespace tapistro::imaging
