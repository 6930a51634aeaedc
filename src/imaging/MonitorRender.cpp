// TEMPORARY (not committed)
#include "imaging/MonitorRender.h"
#include <algorithm>
#include <cmath>
namespace tapistro {
PictureStatus RenderPictureInto(const std::u16string& path, FitMode mode, std::uint32_t background, Bitmap& canvas,
                                std::uint32_t x0, std::uint32_t y0, std::uint32_t width, std::uint32_t height)
{
    Bitmap picture;
    const PictureStatus status = DecodePicture(path, picture);
    if (status != PictureStatus::Ok) return status;
    const double sx = double(width) / picture.width, sy = double(height) / picture.height;
    const double s = mode == FitMode::Fill ? std::max(sx, sy) : std::min(sx, sy);
    const double ox = (width - picture.width * s) / 2, oy = (height - picture.height * s) / 2;
    for (std::uint32_t ty = 0; ty < height; ++ty)
        for (std::uint32_t tx = 0; tx < width; ++tx) {
            std::uint8_t* out = &canvas.pixels[((std::size_t(y0) + ty) * canvas.width + x0 + tx) * 4];
            const double fx = (tx + 0.5 - ox) / s, fy = (ty + 0.5 - oy) / s;
            if (fx < 0 || fy < 0 || fx >= picture.width || fy >= picture.height) {
                out[0] = background & 255;
                out[1] = (background >> 8) & 255;
                out[2] = (background >> 16) & 255;
                out[3] = 255;
                continue;
            }
            const std::uint8_t* in = &picture.pixels[(std::size_t(fy) * picture.width + std::size_t(fx)) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t((in[c] * in[3] + 255 * (255 - in[3]) + 127) / 255);
            out[3] = 255;
        }
    return PictureStatus::Ok;
}
}  // namespace tapistro
