// Shared body of the decoder fuzz targets: the input becomes a read-only file in memory,
// and every row handed over is read in full so that AddressSanitizer sees any short row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "imaging/RowSink.h"

namespace tapistro::imaging::fuzz {

class TTouchingSink : public TRowSink {
public:
    bool Begin(std::uint32_t width, std::uint32_t height) override
    {
        width_ = width;
        height_ = height;
        return true;
    }

    bool PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout) override
    {
        if (y >= height_) std::abort();
        const std::size_t bytes = std::size_t{width_} * BytesPerPixel(layout);
        for (std::size_t i = 0; i < bytes; ++i)
            sum_ += pixels[i];
        return true;
    }

    unsigned Sum() const { return sum_; }

private:
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    unsigned sum_ = 0;
};

template <typename Decoder>
int FuzzDecoder(const std::uint8_t* data, std::size_t size, Decoder decode)
{
    if (size == 0) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) return 0;
    TTouchingSink sink;
    decode(file, sink);
    std::fclose(file);
    return 0;
}

}  // namespace tapistro::imaging::fuzz
