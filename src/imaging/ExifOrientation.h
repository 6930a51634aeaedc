// The orientation a camera records in a picture's EXIF block, and a sink that turns decoded
// rows so the picture stands as it was taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/RowSink.h"

namespace tapistro::imaging {

// The EXIF orientation (1 to 8) in the body of an APP1 segment; 1 when the segment is no
// EXIF block, has no orientation or has a bad one.
int ExifOrientation(const std::uint8_t* segment, std::size_t length);

// The same for an EXIF block stored as its own chunk (WebP), which holds the TIFF block
// itself, or (as some writers store it) the APP1 body with its signature.
int ExifBlockOrientation(const std::uint8_t* block, std::size_t length);

// Where the JPEG thumbnail of an EXIF block lies (its second directory, JPEG compression),
// as offset and size within the segment; false when there is none or it does not lie
// wholly inside the segment.
bool ExifThumbnail(const std::uint8_t* segment, std::size_t length, std::size_t& offset, std::size_t& size);

// Whether pictures of this orientation show with width and height swapped.
constexpr bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// Passes rows on to the target turned by the orientation. Mirrors and half turns are done
// row by row; quarter turns need the whole picture, which is kept until Finish.
class TOrientingSink : public TRowSink {
public:
    explicit TOrientingSink(TRowSink& target) : target_(target) {}
    // Before Begin; 1 (as stored) until set.
    void SetOrientation(int orientation) { orientation_ = orientation; }
    bool Begin(std::uint32_t width, std::uint32_t height) override;
    bool PutRow(std::uint32_t y, const std::uint8_t* pixels, TRowLayout layout) override;
    // Hands the kept picture on for quarter turns; true otherwise.
    bool Finish();

private:
    TRowSink& target_;
    int orientation_ = 1;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> row_;
    std::vector<std::uint8_t> whole_;  // BGR, quarter turns only
};

}  // namespace tapistro::imaging
