#include "imaging/Picture.h"

#include <cerrno>
#include <new>

#include "imaging/BmpFileSink.h"
#include "imaging/Decoders.h"
#include "imaging/MemorySinks.h"
#include "imaging/PictureFile.h"
#include "storage/FileIO.h"

namespace tapistro {

namespace {

using imaging::DecodeResult;

// An open picture file and the decoder chosen for it.
struct OpenedPicture {
    imaging::FilePtr file;
    PictureFormat format = PictureFormat::None;
};

// Opens the picture (throws EFOpenError) and chooses its decoder by its first bytes or,
// when they name no format, by its extension. The file is left at its start.
OpenedPicture OpenPicture(const std::u16string& path)
{
    OpenedPicture picture{imaging::OpenPictureFile(path)};
    std::uint8_t head[kSignatureBytes];
    const std::size_t read = std::fread(head, 1, sizeof head, picture.file.get());
    std::rewind(picture.file.get());
    picture.format = ChoosePictureFormat({head, read}, path);
    return picture;
}

// The formats of the system's codecs; a system without them (outside Windows) has none.
DecodeResult DecodeBySystem(std::FILE* file, imaging::RowSink& sink, const imaging::DecodeOptions& options)
{
#ifdef _WIN32
    return imaging::DecodeWithSystemCodec(file, sink, options);
#else
    (void)file, (void)sink, (void)options;
    return DecodeResult::NoCodec;
#endif
}

// Runs the decoder of the picture. A picture too big for the memory left is refused like
// any other that cannot be decoded.
DecodeResult Decode(const OpenedPicture& picture, imaging::RowSink& sink, const imaging::JpegOptions& options = {})
{
    std::FILE* file = picture.file.get();
    try {
        switch (picture.format) {
        case PictureFormat::Bmp:
            return imaging::DecodeBmp(file, sink);
        case PictureFormat::Jpeg:
            return imaging::DecodeJpeg(file, sink, options);
        case PictureFormat::Gif:
            return imaging::DecodeGif(file, sink);
        case PictureFormat::Png:
            return imaging::DecodePng(file, sink);
        case PictureFormat::WebP:
            return imaging::DecodeWebP(file, sink, options);
        case PictureFormat::Avif:
            return imaging::DecodeAvif(file, sink, options);
        case PictureFormat::None:
            return DecodeResult::NoCodec;
        case PictureFormat::SystemCodec:
            return DecodeBySystem(file, sink, options);
        }
    } catch (const std::bad_alloc&) {
    }
    return DecodeResult::Damaged;
}

PictureStatus StatusOf(DecodeResult result)
{
    if (result == DecodeResult::Ok) return PictureStatus::Ok;
    return result == DecodeResult::NoCodec ? PictureStatus::NoDecoder : PictureStatus::Damaged;
}

// Writes the rows of a decoder (or of a bitmap) into a temporary file beside the target
// and moves it over the target once it is complete.
class AtomicBmpWriter {
public:
    explicit AtomicBmpWriter(const std::u16string& target)
        : target_(target), temporary_(target + u".tmp"), file_(imaging::CreateOutputFile(temporary_)),
          sink_(file_.get())
    {
    }

    ~AtomicBmpWriter()
    {
        if (!committed_) {
            file_.reset();
            RemoveFileQuietly(temporary_);
        }
    }

    imaging::BmpFileSink& Sink() { return sink_; }

    // After all rows: a write failure (here or in a row) throws EFCreateError.
    void Commit()
    {
        errno = 0;
        const bool written = sink_.Finish();
        const bool closed = std::fclose(file_.release()) == 0;
        if (!written || !closed) imaging::ThrowCreateError(target_, errno != 0 ? errno : EIO);
        MoveFileOver(temporary_, target_, TReadOnlyTarget::Replace);
        committed_ = true;
    }

private:
    std::u16string target_;
    std::u16string temporary_;
    imaging::FilePtr file_;
    imaging::BmpFileSink sink_;
    bool committed_ = false;
};

}  // namespace

ConvertResult ConvertPictureToBmp(const std::u16string& picturePath, const std::u16string& bmpPath)
{
    const OpenedPicture picture = OpenPicture(picturePath);
    if (picture.format == PictureFormat::None) return {PictureStatus::NoDecoder, 0, 0};
    AtomicBmpWriter writer(bmpPath);
    const DecodeResult result = Decode(picture, writer.Sink());
    // A sink that refused the size before writing anything refused the picture; later
    // refusals are failed writes, which Commit reports.
    if (result == DecodeResult::SinkFailed && writer.Sink().Width() == 0) return {PictureStatus::Damaged, 0, 0};
    if (result != DecodeResult::Ok && result != DecodeResult::SinkFailed) return {StatusOf(result), 0, 0};
    writer.Commit();
    return {PictureStatus::Ok, writer.Sink().Width(), writer.Sink().Height()};
}

PictureStatus DecodePicture(const std::u16string& path, Bitmap& picture)
{
    picture = {};
    imaging::BitmapSink sink(picture);
    const PictureStatus status = StatusOf(Decode(OpenPicture(path), sink));
    if (status != PictureStatus::Ok) picture = {};
    return status;
}

PictureStatus DecodePreview(const std::u16string& path, std::uint32_t boxWidth, std::uint32_t boxHeight,
                            Bitmap& preview)
{
    preview = {};
    imaging::ScalingSink sink(boxWidth, boxHeight);
    imaging::JpegOptions options;
    options.fitWidth = boxWidth;
    options.fitHeight = boxHeight;
    options.fancyUpsampling = false;
    options.fastDct = true;
    options.fromThumbnail = true;
    const PictureStatus status = StatusOf(Decode(OpenPicture(path), sink, options));
    if (status == PictureStatus::Ok) sink.Finish(preview);
    return status;
}

void WriteBmpFile(const Bitmap& bitmap, const std::u16string& bmpPath)
{
    AtomicBmpWriter writer(bmpPath);
    bool written = writer.Sink().Begin(bitmap.width, bitmap.height);
    for (std::uint32_t y = 0; written && y < bitmap.height; ++y)
        written = writer.Sink().PutRow(y, &bitmap.pixels[std::size_t{y} * bitmap.width * 4], imaging::RowLayout::Bgra);
    writer.Commit();
}

}  // namespace tapistro
