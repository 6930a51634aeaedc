#include "FuzzDecoder.h"
#include "imaging/Decoders.h"

// Each input is decoded as the wallpaper and as the preview (only the sampled pixels converted).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tapistro::imaging::fuzz::FuzzDecoder(data, size, [](std::FILE* file, tapistro::imaging::TRowSink& sink) {
        tapistro::imaging::DecodeAvif(file, sink);
        std::rewind(file);
        tapistro::imaging::TDecodeOptions preview;
        preview.fitWidth = 185;
        preview.fitHeight = 148;
        return tapistro::imaging::DecodeAvif(file, sink, preview);
    });
}
