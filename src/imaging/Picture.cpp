#include "imaging/Picture.h"

#include <cerrno>
#include <new>

#include "imaging/BmpFileSink.h"
#include "imaging/Decoders.h"
#include "imaging/MemorySinks.h"
#include "imaging/PictureFile.h"
#include "storage/PathParts.h"

namespace tapistro {

namespace {

using imaging::DecodeResult;

char16_t LowerAsciiLetter(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool IsExtension(std::u16string_view extension, std::u16string_view lowerCase)
{
    if (extension.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i)
        if (LowerAsciiLetter(extension[i]) != lowerCase[i]) return false;
    return true;
}

// Runs the decoder of the format. A picture too big for the memory left is refused like
// any other that cannot be decoded.
DecodeResult Decode(PictureFormat format, std::FILE* file, imaging::RowSink& sink,
                    const imaging::JpegOptions& jpegOptions = {})
{
    try {
        switch (format) {
        case PictureFormat::Bmp: return imaging::DecodeBmp(file, sink);
        case PictureFormat::Jpeg: return imaging::DecodeJpeg(file, sink, jpegOptions);
        case PictureFormat::Gif: return imaging::DecodeGif(file, sink);
        case PictureFormat::Png: return imaging::DecodePng(file, sink);
        case PictureFormat::None: break;
        }
    } catch (const std::bad_alloc&) {
    }
    return DecodeResult::Damaged;
}

// Writes the rows of a decoder (or of a bitmap) into a temporary file beside the target
// and moves it over the target once it is complete.
class AtomicBmpWriter {
public:
    explicit AtomicBmpWriter(const std::u16string& target)
        : target_(target), temporary_(target + u".tmp"), file_(imaging::CreateOutputFile(temporary_)),
          sink_(file_.get()) {}

    ~AtomicBmpWriter()
    {
        if (!committed_) {
            file_.reset();
            imaging::RemoveFileQuietly(temporary_);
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
        imaging::MoveFileOver(temporary_, target_);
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

PictureFormat PictureFormatOfExtension(std::u16string_view extension)
{
    if (IsExtension(extension, u".bmp")) return PictureFormat::Bmp;
    if (IsExtension(extension, u".jpg") || IsExtension(extension, u".jpeg")) return PictureFormat::Jpeg;
    if (IsExtension(extension, u".gif")) return PictureFormat::Gif;
    if (IsExtension(extension, u".png")) return PictureFormat::Png;
    return PictureFormat::None;
}

PictureFormat PictureFormatOfPath(std::u16string_view path)
{
    return PictureFormatOfExtension(ExtensionOf(path));
}

ConvertResult ConvertPictureToBmp(const std::u16string& picturePath, const std::u16string& bmpPath)
{
    const PictureFormat format = PictureFormatOfPath(picturePath);
    if (format == PictureFormat::None) return {PictureStatus::NoDecoder, 0, 0};
    const imaging::FilePtr input = imaging::OpenPictureFile(picturePath);
    AtomicBmpWriter writer(bmpPath);
    const DecodeResult result = Decode(format, input.get(), writer.Sink());
    // A sink that refused the size before writing anything refused the picture; later
    // refusals are failed writes, which Commit reports.
    if (result == DecodeResult::Damaged || (result == DecodeResult::SinkFailed && writer.Sink().Width() == 0))
        return {PictureStatus::Damaged, 0, 0};
    writer.Commit();
    return {PictureStatus::Ok, writer.Sink().Width(), writer.Sink().Height()};
}

PictureStatus DecodePicture(const std::u16string& path, Bitmap& picture)
{
    picture = {};
    const PictureFormat format = PictureFormatOfPath(path);
    if (format == PictureFormat::None) return PictureStatus::NoDecoder;
    const imaging::FilePtr input = imaging::OpenPictureFile(path);
    imaging::BitmapSink sink(picture);
    if (Decode(format, input.get(), sink) == DecodeResult::Ok) return PictureStatus::Ok;
    picture = {};
    return PictureStatus::Damaged;
}

PictureStatus DecodePreview(const std::u16string& path, std::uint32_t boxWidth, std::uint32_t boxHeight,
                            Bitmap& preview)
{
    preview = {};
    const PictureFormat format = PictureFormatOfPath(path);
    if (format == PictureFormat::None) return PictureStatus::NoDecoder;
    const imaging::FilePtr input = imaging::OpenPictureFile(path);
    imaging::ScalingSink sink(boxWidth, boxHeight);
    imaging::JpegOptions jpegOptions;
    jpegOptions.fitWidth = boxWidth;
    jpegOptions.fitHeight = boxHeight;
    jpegOptions.fancyUpsampling = false;
    jpegOptions.fastDct = true;
    jpegOptions.fromThumbnail = true;
    if (Decode(format, input.get(), sink, jpegOptions) != DecodeResult::Ok) return PictureStatus::Damaged;
    sink.Finish(preview);
    return PictureStatus::Ok;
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
