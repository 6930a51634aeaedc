// Where decoders put their rows. A decoder announces the picture's size, then hands over
// every row exactly once, in whatever order its format yields them; the sink writes,
// keeps or scales them. This lets wallpaper.bmp be written while the picture is decoded,
// without holding the whole picture.
#pragma once

#include <cstdint>

namespace tapistro::imaging {

enum class TRowLayout {
    Bgr,   // 3 bytes a pixel: blue, green, red
    Bgra,  // 4 bytes a pixel: blue, green, red, alpha (255 opaque)
};

constexpr std::uint32_t BytesPerPixel(TRowLayout layout)
{
    return layout == TRowLayout::Bgr ? 3 : 4;
}

class TRowSink {
public:
    virtual ~TRowSink() = default;
    // The picture's size, before any row. False refuses the picture or reports a failure
    // of the sink; the decoder then stops.
    virtual bool Begin(std::uint32_t width, std::uint32_t height) = 0;
    // Row y (0 is the top) of width pixels. False stops the decoder.
    virtual bool PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout) = 0;
};

enum class TDecodeResult {
    Ok,
    Damaged,     // bad or truncated data, or a size past the limits
    SinkFailed,  // the sink refused a row (for example a failed write)
    NoCodec,     // the system has no codec for the file's format
};

}  // namespace tapistro::imaging
