// PNG through libpng. libpng reports errors with longjmp; RunDecoder holds the setjmp and
// owns nothing, TPngSession (the caller's) owns libpng's structures and the row memory.
#include <csetjmp>
#include <vector>

#include <png.h>

#include "imaging/Decoders.h"
#include "imaging/PictureFile.h"
#include "imaging/PictureLimits.h"

namespace tapistro::imaging {

namespace {

// Deflate shrinks data at most about 1032 to 1; a picture needing more stored bytes than
// that for the file's size cannot be real, so nothing is set aside for it.
constexpr std::uint64_t kMaxInflateRatio = 1032;
constexpr png_alloc_size_t kMaxChunkBytes = 8 * 1024 * 1024;

struct TPngSession {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_byte> row;
    std::vector<png_byte> whole;
    std::vector<png_bytep> rowPointers;
    // Every pixel reached the sink: what follows the image data (text, time, the end
    // chunk) no longer matters, as browsers and viewers see it.
    bool allRowsRead = false;

    ~TPngSession() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void JumpOnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// Every colour type and depth becomes 8-bit BGR, or BGRA when the picture has transparency.
bool SetTransforms(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const bool transparent = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_scale_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    return transparent;
}

TDecodeResult RunDecoder(TPngSession& session, std::FILE* file, TRowSink& sink)
{
    png_structp png = session.png;
    png_infop info = session.info;
    if (setjmp(png_jmpbuf(png))) return session.allRowsRead ? TDecodeResult::Ok : TDecodeResult::Damaged;

    const std::int64_t fileSize = SizeOfOpenFile(file);
    png_init_io(png, file);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The stored rows, each with its filter byte, must fit what the file's data can inflate to.
    const std::uint64_t storedBytes = (std::uint64_t{png_get_rowbytes(png, info)} + 1) * height;
    if (!IsAcceptedSize(width, height) || fileSize < 0 ||
        storedBytes > static_cast<std::uint64_t>(fileSize) * kMaxInflateRatio)
        return TDecodeResult::Damaged;

    const TRowLayout layout = SetTransforms(png, info) ? TRowLayout::Bgra : TRowLayout::Bgr;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != std::size_t{width} * BytesPerPixel(layout)) return TDecodeResult::Damaged;
    if (!sink.Begin(width, height)) return TDecodeResult::SinkFailed;

    if (passes == 1) {
        session.row.resize(rowBytes);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, session.row.data(), nullptr);
            if (!sink.PutRow(y, session.row.data(), layout)) return TDecodeResult::SinkFailed;
        }
    } else {
        // Interlaced rows are only complete after the last pass: the whole picture is kept.
        session.whole.resize(std::size_t{rowBytes} * height);
        session.rowPointers.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            session.rowPointers[y] = &session.whole[y * rowBytes];
        png_read_image(png, session.rowPointers.data());
        for (png_uint_32 y = 0; y < height; ++y)
            if (!sink.PutRow(y, session.rowPointers[y], layout)) return TDecodeResult::SinkFailed;
    }
    session.allRowsRead = true;
    png_read_end(png, nullptr);
    return TDecodeResult::Ok;
}

}  // namespace

TDecodeResult DecodePng(std::FILE* file, TRowSink& sink)
{
    TPngSession session;
    session.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
    if (!session.png) return TDecodeResult::Damaged;
    session.info = png_create_info_struct(session.png);
    if (!session.info) return TDecodeResult::Damaged;
    return RunDecoder(session, file, sink);
}

}  // namespace tapistro::imaging
