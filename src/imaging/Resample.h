// Separable resampling with a Lanczos window of three lobes: the weights of one axis are
// worked out once, then applied along each row and down the rows. Reducing, the window is
// widened by the reduction, so every source pixel counts and fine detail averages out
// instead of folding into moire; enlarging, it interpolates smoothly.
//
// Pixels being resampled are floats, kLanes a pixel: blue, green, red and a spare lane that
// keeps each pixel on the four lanes of the processor's vector registers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tapistro::imaging {

inline constexpr std::size_t kLanes = 4;

// Where output pixels along one axis fall on the source: the centre of output pixel i lies
// at source coordinate start + (i + 0.5) * step, with pixel edges at whole numbers.
struct TAxisMapping {
    double start = 0;
    double step = 1;  // source pixels per output pixel
};

// The filter along one axis: output pixel i is the sum of Taps() source pixels from
// First(i) on, each times its weight. Each output pixel's weights add up to 1, so a flat
// colour stays that colour; beyond the picture's edges the window is cut and the rest
// weighed up again.
class TAxisWeights {
public:
    TAxisWeights(std::uint32_t sourceLength, std::uint32_t outputLength, TAxisMapping mapping);

    std::uint32_t OutputLength() const { return static_cast<std::uint32_t>(first_.size()); }
    std::uint32_t Taps() const { return taps_; }
    std::uint32_t First(std::uint32_t i) const { return first_[i]; }
    const float* Weights(std::uint32_t i) const { return &weights_[std::size_t{i} * taps_]; }

private:
    std::uint32_t taps_ = 0;
    std::vector<std::uint32_t> first_;
    std::vector<float> weights_;  // Taps() for each output pixel, zero where the window was cut
};

// A row of opaque BGR bytes as resampled pixels.
void BgrToLanes(const std::uint8_t* bgr, std::uint32_t width, float* lanes);

// Along a row: the source row (as many pixels as the axis' source length) to the output
// row of columns.OutputLength() pixels.
void ResampleRow(const float* source, const TAxisWeights& columns, float* target);

// Down the rows: one output row of width pixels from taps rows, rows[k] weighed by
// weights[k], written as opaque BGRA bytes (rounded, and held to 0 to 255 where the
// window's negative lobes overshoot at sharp edges).
void CombineRows(const float* const* rows, const float* weights, std::uint32_t taps, std::uint32_t width,
                 std::uint8_t* bgra);

}  // namespace tapistro::imaging
