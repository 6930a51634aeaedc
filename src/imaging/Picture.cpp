#include "imaging/Picture.h"

#include <cerrno>

#include "imaging/BmpFileSink.h"
#include "imaging/MemorySinks.h"
#include "imaging/OpenedPicture.h"
#include "imaging/PictureFile.h"
#include "storage/FileIO.h"

namespace tapistro {

namespace {

using imaging::DecodeResult;
using imaging::OpenedPicture;
using imaging::OpenPicture;
using imaging::StatusOf;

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
    const DecodeResult result = imaging::Decode(picture, writer.Sink());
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
    const PictureStatus status = StatusOf(imaging::Decode(OpenPicture(path), sink));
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
    const PictureStatus status = StatusOf(imaging::Decode(OpenPicture(path), sink, options));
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
