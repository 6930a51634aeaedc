// The conversion of a decoded AV1 frame (planes of Y, Cb and Cr samples of 8 to 12 bits,
// chroma subsampled or not, or luma only) and of its alpha frame to 8-bit BGR or BGRA rows.
//
// Samples are taken to the range 0..1 (full range, or limited: luma 16-235 and chroma
// 16-240 scaled to the depth), turned to R'G'B' by the matrix coefficients of H.273
// (BT.601, BT.709, BT.2020 non-constant luminance, FCC, SMPTE 240M, YCgCo, or identity for
// pictures stored as G, B and R planes) and rounded to 8 bits. Subsampled chroma is brought to
// every pixel by bilinear interpolation between the chroma samples around it, each sample
// taken to lie centred among the pixels it covers (weights 9/16, 3/16, 3/16, 1/16 in 4:2:0,
// 3/4, 1/4 in 4:2:2); at the picture's edges the nearest sample stands in for the missing one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/RowSink.h"

namespace tapistro::imaging {

// A frame's planes as its decoder keeps them: 8-bit samples in bytes, deeper ones in the
// low bits of 16-bit words; strides in bytes. Chroma planes (1 and 2) are absent when
// monochrome.
struct TYuvPlanes {
    const std::uint8_t* planes[3] = {};
    std::ptrdiff_t strides[3] = {};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 8;
    int subsamplingX = 0;  // 1 when chroma has half the luma's columns
    int subsamplingY = 0;  // 1 when chroma has half the luma's rows
    bool monochrome = false;
    bool fullRange = false;
};

class TYuvToBgr {
public:
    // matrix: H.273 matrix coefficients; primaries are used only to derive the matrix (12,
    // chromaticity-derived). alpha, when given, is a luma-only frame of the same size;
    // premultiplied says the colour was multiplied by it (it is then divided out).
    TYuvToBgr(const TYuvPlanes& colour, int matrix, int primaries, const TYuvPlanes* alpha, bool premultiplied);

    // False for a combination that is no valid picture (identity or YCgCo with subsampled
    // chroma, a depth other than 8, 10 or 12, an alpha frame of another size).
    bool Valid() const { return valid_; }
    TRowLayout Layout() const { return alpha_ ? TRowLayout::Bgra : TRowLayout::Bgr; }

    // Row y, every pixel.
    void Row(std::uint32_t y, std::uint8_t* out) const;
    // Only the given columns of row y, in their order, packed.
    void Columns(std::uint32_t y, const std::vector<std::uint32_t>& columns, std::uint8_t* out) const;

private:
    enum class Mode { Matrix, Identity, YCgCo };
    struct RowSamples;

    RowSamples SamplesOf(std::uint32_t y) const;
    template <typename Sample>
    void Pixel(const RowSamples& row, std::uint32_t x, std::uint8_t* out) const;
    template <typename Sample>
    void Pixels(const RowSamples& row, const std::uint32_t* columns, std::uint32_t count, std::uint8_t* out) const;

    TYuvPlanes colour_;
    const TYuvPlanes* alpha_;
    bool premultiplied_;
    bool valid_ = true;
    Mode mode_ = Mode::Matrix;
    float redFromCr_ = 0, blueFromCb_ = 0, greenFromCr_ = 0, greenFromCb_ = 0;
    std::vector<float> luma_;               // sample to 0..1
    std::vector<float> chroma_;             // sample to -0.5..0.5 (to 0..1 for identity)
    std::vector<std::uint8_t> alphaBytes_;  // alpha sample to 8 bits
};

}  // namespace tapistro::imaging
