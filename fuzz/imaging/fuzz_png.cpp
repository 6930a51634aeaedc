#include "FuzzDecoder.h"
#include "imaging/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return tapistro::imaging::fuzz::FuzzDecoder(data, size, [](std::FILE* file, tapistro::imaging::TRowSink& sink) {
        return tapistro::imaging::DecodePng(file, sink);
    });
}
