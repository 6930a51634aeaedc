#include "imaging/OpenedPicture.h"

#include <new>

namespace tapistro::imaging {

namespace {

// The formats of the system's codecs; a system without them (outside Windows) has none.
DecodeResult DecodeBySystem(std::FILE* file, RowSink& sink, const DecodeOptions& options)
{
#ifdef _WIN32
    return DecodeWithSystemCodec(file, sink, options);
#else
    (void)file, (void)sink, (void)options;
    return DecodeResult::NoCodec;
#endif
}

}  // namespace

OpenedPicture OpenPicture(const std::u16string& path)
{
    OpenedPicture picture{OpenPictureFile(path)};
    std::uint8_t head[kSignatureBytes];
    const std::size_t read = std::fread(head, 1, sizeof head, picture.file.get());
    std::rewind(picture.file.get());
    picture.format = ChoosePictureFormat({head, read}, path);
    return picture;
}

DecodeResult Decode(const OpenedPicture& picture, RowSink& sink, const JpegOptions& options)
{
    std::FILE* file = picture.file.get();
    try {
        switch (picture.format) {
        case PictureFormat::Bmp:
            return DecodeBmp(file, sink);
        case PictureFormat::Jpeg:
            return DecodeJpeg(file, sink, options);
        case PictureFormat::Gif:
            return DecodeGif(file, sink);
        case PictureFormat::Png:
            return DecodePng(file, sink);
        case PictureFormat::WebP:
            return DecodeWebP(file, sink, options);
        case PictureFormat::Avif:
            return DecodeAvif(file, sink, options);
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

}  // namespace tapistro::imaging
