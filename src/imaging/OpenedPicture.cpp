#include "imaging/OpenedPicture.h"

#include <new>

namespace tapistro::imaging {

namespace {

// The formats of the system's codecs; a system without them (outside Windows) has none.
TDecodeResult DecodeBySystem(std::FILE* file, TRowSink& sink, const TDecodeOptions& options)
{
#ifdef _WIN32
    return DecodeWithSystemCodec(file, sink, options);
#else
    (void)file, (void)sink, (void)options;
    return TDecodeResult::NoCodec;
#endif
}

}  // namespace

TOpenedPicture OpenPicture(const std::u16string& path)
{
    TOpenedPicture picture{OpenPictureFile(path)};
    std::uint8_t head[kSignatureBytes];
    const std::size_t read = std::fread(head, 1, sizeof head, picture.file.get());
    std::rewind(picture.file.get());
    picture.format = ChoosePictureFormat({head, read}, path);
    return picture;
}

TDecodeResult Decode(const TOpenedPicture& picture, TRowSink& sink, const TJpegOptions& options)
{
    std::FILE* file = picture.file.get();
    try {
        switch (picture.format) {
        case TPictureFormat::Bmp:
            return DecodeBmp(file, sink);
        case TPictureFormat::Jpeg:
            return DecodeJpeg(file, sink, options);
        case TPictureFormat::Gif:
            return DecodeGif(file, sink);
        case TPictureFormat::Png:
            return DecodePng(file, sink);
        case TPictureFormat::WebP:
            return DecodeWebP(file, sink, options);
        case TPictureFormat::Avif:
            return DecodeAvif(file, sink, options);
        case TPictureFormat::None:
            return TDecodeResult::NoCodec;
        case TPictureFormat::SystemCodec:
            return DecodeBySystem(file, sink, options);
        }
    } catch (const std::bad_alloc&) {
    }
    return TDecodeResult::Damaged;
}

TPictureStatus StatusOf(TDecodeResult result)
{
    if (result == TDecodeResult::Ok) return TPictureStatus::Ok;
    return result == TDecodeResult::NoCodec ? TPictureStatus::NoDecoder : TPictureStatus::Damaged;
}

}  // namespace tapistro::imaging
