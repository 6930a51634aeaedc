#include "imaging/Resample.h"

#include <algorithm>
#include <cmath>

namespace tapistro::imaging {

namespace {

constexpr double kLobes = 3;
constexpr double kPi = 3.14159265358979323846;

double Sinc(double x)
{
    if (x == 0) return 1;
    const double angle = kPi * x;
    return std::sin(angle) / angle;
}

// The Lanczos window at x source pixels (or, reducing, output pixels) from the centre.
double Lanczos(double x)
{
    return std::abs(x) < kLobes ? Sinc(x) * Sinc(x / kLobes) : 0;
}

// Output pixels taken at a time down the rows: their sums stay in the fastest cache.
constexpr std::uint32_t kChunkPixels = 256;

std::uint8_t ToByte(float value)
{
    return static_cast<std::uint8_t>(std::min(std::max(value, 0.0f), 255.0f) + 0.5f);
}

}  // namespace

TAxisWeights::TAxisWeights(std::uint32_t sourceLength, std::uint32_t outputLength, TAxisMapping mapping)
{
    // Reducing, the window spans as many source pixels as its lobes span output pixels.
    const double widening = std::max(1.0, mapping.step);
    const double radius = kLobes * widening;
    taps_ = std::min(sourceLength, static_cast<std::uint32_t>(std::ceil(2 * radius)) + 1);
    first_.resize(outputLength);
    weights_.assign(std::size_t{outputLength} * taps_, 0.0f);
    const std::int64_t last = std::int64_t{sourceLength} - 1;
    for (std::uint32_t i = 0; i < outputLength; ++i) {
        // Source pixel k (centre k + 0.5) counts when its centre lies within the window.
        const double centre = mapping.start + (i + 0.5) * mapping.step;
        const auto low = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(centre - 0.5 - radius)), 0, last);
        const auto high =
            std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(centre - 0.5 + radius)), low, last);
        const auto first = static_cast<std::uint32_t>(std::min<std::int64_t>(low, sourceLength - taps_));
        first_[i] = first;
        float* weights = &weights_[std::size_t{i} * taps_];
        double sum = 0;
        for (std::int64_t k = low; k <= high; ++k)
            sum += Lanczos((static_cast<double>(k) + 0.5 - centre) / widening);
        for (std::int64_t k = low; k <= high; ++k)
            weights[k - first] = static_cast<float>(Lanczos((static_cast<double>(k) + 0.5 - centre) / widening) / sum);
    }
}

void BgrToLanes(const std::uint8_t* bgr, std::uint32_t width, float* lanes)
{
    for (std::uint32_t x = 0; x < width; ++x, bgr += 3, lanes += kLanes) {
        lanes[0] = bgr[0];
        lanes[1] = bgr[1];
        lanes[2] = bgr[2];
        lanes[3] = 0;
    }
}

void ResampleRow(const float* source, const TAxisWeights& columns, float* target)
{
    const std::uint32_t taps = columns.Taps();
    for (std::uint32_t x = 0; x < columns.OutputLength(); ++x, target += kLanes) {
        const float* weights = columns.Weights(x);
        const float* pixel = source + std::size_t{columns.First(x)} * kLanes;
        // One weight times the four lanes of a pixel: a single vector multiply and add.
        float sum[kLanes] = {};
        for (std::uint32_t k = 0; k < taps; ++k, pixel += kLanes) {
            const float weight = weights[k];
            sum[0] += weight * pixel[0];
            sum[1] += weight * pixel[1];
            sum[2] += weight * pixel[2];
            sum[3] += weight * pixel[3];
        }
        std::copy(sum, sum + kLanes, target);
    }
}

void CombineRows(const float* const* rows, const float* weights, std::uint32_t taps, std::uint32_t width,
                 std::uint8_t* bgra)
{
    float sum[kChunkPixels * kLanes];
    for (std::uint32_t start = 0; start < width; start += kChunkPixels) {
        const std::size_t values = std::size_t{std::min(kChunkPixels, width - start)} * kLanes;
        const std::size_t offset = std::size_t{start} * kLanes;
        std::fill(sum, sum + values, 0.0f);
        // Two rows a pass halve the trips of the sums through memory.
        std::uint32_t k = 0;
        for (; k + 1 < taps; k += 2) {
            const float *upper = rows[k] + offset, *lower = rows[k + 1] + offset;
            const float upperWeight = weights[k], lowerWeight = weights[k + 1];
            for (std::size_t v = 0; v < values; ++v)
                sum[v] += upperWeight * upper[v] + lowerWeight * lower[v];
        }
        if (k < taps) {
            const float* row = rows[k] + offset;
            const float weight = weights[k];
            for (std::size_t v = 0; v < values; ++v)
                sum[v] += weight * row[v];
        }
        for (std::size_t v = 0; v < values; v += kLanes, bgra += 4) {
            bgra[0] = ToByte(sum[v]);
            bgra[1] = ToByte(sum[v + 1]);
            bgra[2] = ToByte(sum[v + 2]);
            bgra[3] = 255;
        }
    }
}

}  // namespace tapistro::imaging
