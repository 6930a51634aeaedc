#include "imaging/YuvToBgr.h"

#include <algorithm>

namespace tapistro::imaging {

namespace {

// Luma weights of red and blue (Kr, Kb) for each matrix; unknown matrices, and pictures
// that name none (2), take BT.601's.
struct TLumaWeights {
    float red;
    float blue;
};

TLumaWeights WeightsOf(int matrix, int primaries)
{
    if (matrix == 12)  // derived from the primaries: those of BT.709 and BT.2020 have matrices of their own
        matrix = primaries == 1 ? 1 : primaries == 9 ? 9 : 6;
    switch (matrix) {
    case 1:
        return {0.2126f, 0.0722f};
    case 4:
        return {0.30f, 0.11f};
    case 7:
        return {0.212f, 0.087f};
    case 9:
    case 10:
        return {0.2627f, 0.0593f};
    default:
        return {0.299f, 0.114f};
    }
}

// Limited-range alpha to full range, rounded (BT.601's 16-235 scaled to the depth).
std::uint32_t LimitedToFull(std::uint32_t value, int depth)
{
    const std::int64_t low = 16 << (depth - 8), high = 235 << (depth - 8), max = (1 << depth) - 1;
    const std::int64_t full = ((std::int64_t{value} - low) * max + (high - low) / 2) / (high - low);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(full, 0, max));
}

std::uint8_t ToByte(float value)
{
    return static_cast<std::uint8_t>(0.5f + std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// The chroma sample beside the one at index c (c = position >> subsampled) that a pixel at
// position lies towards; itself at the edges.
std::uint32_t Neighbour(std::uint32_t position, std::uint32_t size, bool subsampled)
{
    const std::uint32_t c = subsampled ? position >> 1 : position;
    if (!subsampled || position == 0 || (position == size - 1 && (position & 1))) return c;
    return (position & 1) ? c + 1 : c - 1;
}

}  // namespace

struct TYuvToBgr::RowSamples {
    const std::uint8_t* luma;
    const std::uint8_t* near[2];  // Cb and Cr of the chroma row the pixel lies in
    const std::uint8_t* far[2];   // of the chroma row beside it
    const std::uint8_t* alpha;
};

TYuvToBgr::TYuvToBgr(const TYuvPlanes& colour, int matrix, int primaries, const TYuvPlanes* alpha, bool premultiplied)
    : colour_(colour), alpha_(alpha), premultiplied_(premultiplied)
{
    const int depth = colour.depth;
    const bool subsampled = colour.subsamplingX || colour.subsamplingY;
    mode_ = matrix == 0 ? Mode::Identity : matrix == 8 ? Mode::YCgCo : Mode::Matrix;
    if ((depth != 8 && depth != 10 && depth != 12) || (mode_ != Mode::Matrix && subsampled && !colour.monochrome) ||
        (alpha && (alpha->width != colour.width || alpha->height != colour.height ||
                   (alpha->depth != 8 && alpha->depth != 10 && alpha->depth != 12)))) {
        valid_ = false;
        return;
    }
    const TLumaWeights weights = WeightsOf(matrix, primaries);
    const float kr = weights.red, kb = weights.blue, kg = 1.0f - kr - kb;
    redFromCr_ = 2 * (1 - kr);
    blueFromCb_ = 2 * (1 - kb);
    greenFromCr_ = 2 * kr * (1 - kr) / kg;
    greenFromCb_ = 2 * kb * (1 - kb) / kg;

    const std::uint32_t samples = 1u << depth;
    const float max = static_cast<float>(samples - 1);
    const float lumaBias = colour.fullRange ? 0.0f : static_cast<float>(16 << (depth - 8));
    const float lumaRange = colour.fullRange ? max : static_cast<float>(219 << (depth - 8));
    const float chromaBias = static_cast<float>(1 << (depth - 1));
    const float chromaRange = colour.fullRange ? max : static_cast<float>(224 << (depth - 8));
    luma_.resize(samples);
    chroma_.resize(samples);
    for (std::uint32_t i = 0; i < samples; ++i) {
        luma_[i] = (static_cast<float>(i) - lumaBias) / lumaRange;
        chroma_[i] = mode_ == Mode::Identity ? luma_[i] : (static_cast<float>(i) - chromaBias) / chromaRange;
    }
    if (alpha) {
        const std::uint32_t alphaSamples = 1u << alpha->depth;
        alphaBytes_.resize(alphaSamples);
        for (std::uint32_t i = 0; i < alphaSamples; ++i) {
            const std::uint32_t full = alpha->fullRange ? i : LimitedToFull(i, alpha->depth);
            alphaBytes_[i] = ToByte(static_cast<float>(full) / static_cast<float>(alphaSamples - 1));
        }
    }
}

TYuvToBgr::RowSamples TYuvToBgr::SamplesOf(std::uint32_t y) const
{
    RowSamples row{};
    row.luma = colour_.planes[0] + colour_.strides[0] * static_cast<std::ptrdiff_t>(y);
    if (!colour_.monochrome) {
        const std::uint32_t nearRow = y >> colour_.subsamplingY;
        const std::uint32_t farRow = Neighbour(y, colour_.height, colour_.subsamplingY);
        for (int c = 0; c < 2; ++c) {
            row.near[c] = colour_.planes[1 + c] + colour_.strides[1 + c] * static_cast<std::ptrdiff_t>(nearRow);
            row.far[c] = colour_.planes[1 + c] + colour_.strides[1 + c] * static_cast<std::ptrdiff_t>(farRow);
        }
    }
    if (alpha_) row.alpha = alpha_->planes[0] + alpha_->strides[0] * static_cast<std::ptrdiff_t>(y);
    return row;
}

// Inlined into the loops over a row: called once a pixel, it is most of the conversion's time.
#if defined(__GNUC__)
#define TAPISTRO_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define TAPISTRO_INLINE __forceinline
#else
#define TAPISTRO_INLINE inline
#endif

template <typename Sample>
TAPISTRO_INLINE void TYuvToBgr::Pixel(const RowSamples& row, std::uint32_t x, std::uint8_t* out) const
{
    const std::uint32_t mask = static_cast<std::uint32_t>(luma_.size() - 1);
    const auto at = [mask](const std::uint8_t* samples, std::uint32_t i) {
        return reinterpret_cast<const Sample*>(samples)[i] & mask;
    };
    const float luma = luma_[at(row.luma, x)];
    float red = luma, green = luma, blue = luma;
    if (!colour_.monochrome) {
        float chroma[2];
        const std::uint32_t c = x >> colour_.subsamplingX;
        if (!colour_.subsamplingX && !colour_.subsamplingY) {
            chroma[0] = chroma_[at(row.near[0], c)];
            chroma[1] = chroma_[at(row.near[1], c)];
        } else {
            const std::uint32_t beside = Neighbour(x, colour_.width, colour_.subsamplingX);
            for (int i = 0; i < 2; ++i)
                chroma[i] =
                    chroma_[at(row.near[i], c)] * (9.0f / 16.0f) + chroma_[at(row.near[i], beside)] * (3.0f / 16.0f) +
                    chroma_[at(row.far[i], c)] * (3.0f / 16.0f) + chroma_[at(row.far[i], beside)] * (1.0f / 16.0f);
        }
        const float cb = chroma[0], cr = chroma[1];
        if (mode_ == Mode::Identity) {
            green = luma;
            blue = cb;
            red = cr;
        } else if (mode_ == Mode::YCgCo) {
            const float t = luma - cb;
            green = luma + cb;
            blue = t - cr;
            red = t + cr;
        } else {
            red = luma + redFromCr_ * cr;
            blue = luma + blueFromCb_ * cb;
            green = luma - greenFromCr_ * cr - greenFromCb_ * cb;
        }
    }
    out[0] = ToByte(blue);
    out[1] = ToByte(green);
    out[2] = ToByte(red);
    if (!alpha_) return;
    const std::uint32_t alphaMask = static_cast<std::uint32_t>(alphaBytes_.size() - 1);
    const std::uint8_t alpha =
        alphaBytes_[(alpha_->depth == 8 ? row.alpha[x] : reinterpret_cast<const std::uint16_t*>(row.alpha)[x]) &
                    alphaMask];
    out[3] = alpha;
    if (premultiplied_ && alpha != 255)
        for (int i = 0; i < 3; ++i)
            out[i] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (out[i] * 255 + alpha / 2) / alpha));
}

template <typename Sample>
void TYuvToBgr::Pixels(const RowSamples& row, const std::uint32_t* columns, std::uint32_t count,
                       std::uint8_t* out) const
{
    const std::uint32_t bytes = BytesPerPixel(Layout());
    for (std::uint32_t i = 0; i < count; ++i, out += bytes)
        Pixel<Sample>(row, columns ? columns[i] : i, out);
}

void TYuvToBgr::Row(std::uint32_t y, std::uint8_t* out) const
{
    const RowSamples row = SamplesOf(y);
    if (colour_.depth == 8)
        Pixels<std::uint8_t>(row, nullptr, colour_.width, out);
    else
        Pixels<std::uint16_t>(row, nullptr, colour_.width, out);
}

void TYuvToBgr::Columns(std::uint32_t y, const std::vector<std::uint32_t>& columns, std::uint8_t* out) const
{
    const RowSamples row = SamplesOf(y);
    const auto count = static_cast<std::uint32_t>(columns.size());
    if (colour_.depth == 8)
        Pixels<std::uint8_t>(row, columns.data(), count, out);
    else
        Pixels<std::uint16_t>(row, columns.data(), count, out);
}

}  // namespace tapistro::imaging
