#include "imaging/Picture.h"

#include <cerrno>

#include "imaging/BmpFileSink.h"
#include "imaging/MemorySinks.h"
#include "imaging/OpenedPicture.h"
#include "imaging/PictureFile.h"
#include "storage/FileIO.h"

namespace tapistro {

namespace {

using imaging::OpenPicture;
using imaging::StatusOf;
using imaging::TDecodeResult;
using imaging::TOpenedPicture;

// Writes the rows of a decoder (or of a bitmap) into a temporary file beside the target
// and moves it over the target once it is complete.
class TAtomicBmpWriter {
public:
    explicit TAtomicBmpWriter(const std::u16string& target)
        : target_(target), temporary_(target + u".tmp"), file_(imaging::CreateOutputFile(temporary_)),
          sink_(file_.get())
    {
    }

    ~TAtomicBmpWriter()
    {
        if (!committed_) {
            file_.reset();
            RemoveFileQuietly(temporary_);
        }
    }

    imaging::TBmpFileSink& Sink() { return sink_; }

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
    imaging::TFilePtr file_;
    imaging::TBmpFileSink sink_;
    bool committed_ = false;
};

}  // namespace

TConvertResult ConvertPictureToBmp(const std::u16string& picturePath, const std::u16string& bmpPath)
{
    const TOpenedPicture picture = OpenPicture(picturePath);
    if (picture.format == TPictureFormat::None) return {TPictureStatus::NoDecoder, 0, 0};
    TAtomicBmpWriter writer(bmpPath);
    const TDecodeResult result = imaging::Decode(picture, writer.Sink());
    // A sink that refused the size before writing anything refused the picture; later
    // refusals are failed writes, which Commit reports.
    if (result == TDecodeResult::SinkFailed && writer.Sink().Width() == 0) return {TPictureStatus::Damaged, 0, 0};
    if (result != TDecodeResult::Ok && result != TDecodeResult::SinkFailed) return {StatusOf(result), 0, 0};
    writer.Commit();
    return {TPictureStatus::Ok, writer.Sink().Width(), writer.Sink().Height()};
}

TPictureStatus DecodePicture(const std::u16string& path, TBitmap& picture)
{
    picture = {};
    imaging::TBitmapSink sink(picture);
    const TPictureStatus status = StatusOf(imaging::Decode(OpenPicture(path), sink));
    if (status != TPictureStatus::Ok) picture = {};
    return status;
}

TPictureStatus DecodePreview(const std::u16string& path, std::uint32_t boxWidth, std::uint32_t boxHeight,
                             TBitmap& preview)
{
    preview = {};
    imaging::TScalingSink sink(boxWidth, boxHeight);
    imaging::TJpegOptions options;
    options.fitWidth = boxWidth;
    options.fitHeight = boxHeight;
    options.fancyUpsampling = false;
    options.fastDct = true;
    options.fromThumbnail = true;
    const TPictureStatus status = StatusOf(imaging::Decode(OpenPicture(path), sink, options));
    if (status == TPictureStatus::Ok) sink.Finish(preview);
    return status;
}

void WriteBmpFile(const TBitmap& bitmap, const std::u16string& bmpPath)
{
    TAtomicBmpWriter writer(bmpPath);
    bool written = writer.Sink().Begin(bitmap.width, bitmap.height);
    for (std::uint32_t y = 0; written && y < bitmap.height; ++y)
        written = writer.Sink().PutRow(y, &bitmap.pixels[std::size_t{y} * bitmap.width * 4], imaging::TRowLayout::Bgra);
    writer.Commit();
}

}  // namespace tapistro
