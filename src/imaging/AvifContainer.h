// The boxes of an AVIF still picture (ISO media file, HEIF items): which item is the
// picture, where its AV1 data lies in the file, its decoder configuration, size, colour
// description, rotation and mirror, and the item of its alpha, if any. Nothing here decodes
// AV1; the reader hands the bytes found here to dav1d.
//
// Every size and offset the file declares is checked against the file's size before it is
// used or anything is set aside for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tapistro::imaging {

// Where the container's bytes come from: the open file, or memory in the tests.
class TAvifByteSource {
public:
    virtual ~TAvifByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads size bytes at offset; false when the source holds fewer.
    virtual bool Read(std::uint64_t offset, std::uint8_t* target, std::size_t size) = 0;
};

// One piece of an item's data: bytes [offset, offset + length) of the file.
struct TAvifExtent {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// The colour description of an item's "colr" box of type nclx; when absent, the reader takes
// what the AV1 data declares (BT.601 when it declares nothing).
struct TAvifColour {
    bool present = false;
    std::uint16_t primaries = 2;
    std::uint16_t transfer = 2;
    std::uint16_t matrix = 2;
    bool fullRange = false;
};

// An AV1 item: its data, and what its properties say of it.
struct TAvifImageItem {
    std::uint32_t id = 0;
    std::vector<TAvifExtent> extents;  // in order; their total is the AV1 data
    std::uint64_t dataBytes = 0;       // the sum of the extents' lengths
    // From the AV1 configuration ("av1C"): what the sequence header holds, and the
    // configuration units stored with it (usually that sequence header again).
    std::uint8_t bitDepth = 8;  // 8, 10 or 12
    bool monochrome = false;
    std::uint8_t subsamplingX = 1;
    std::uint8_t subsamplingY = 1;
    std::vector<std::uint8_t> configUnits;
    std::uint32_t width = 0;  // "ispe"
    std::uint32_t height = 0;
    TAvifColour colour;
};

struct TAvifStill {
    // The picture's item; for a grid, its first tile, with the grid's colour description
    // when the grid has one.
    TAvifImageItem colour;
    // A grid: the picture is made of tiles, gridColumns x gridRows of them left to right and
    // top to bottom, all of the first tile's size and format, cropped to width x height.
    // Without a grid, tiles is empty and the picture is colour alone.
    std::uint32_t gridColumns = 1;
    std::uint32_t gridRows = 1;
    std::vector<TAvifImageItem> tiles;
    std::uint32_t width = 0;  // the picture's size (colour's own without a grid)
    std::uint32_t height = 0;
    bool hasAlpha = false;
    TAvifImageItem alpha;             // when hasAlpha: luma only, the picture's size (not a grid)
    bool alphaPremultiplied = false;  // a "prem" reference from the picture to its alpha
    int turns = 0;                    // "irot": anticlockwise quarter turns, 0 to 3
    int mirror = -1;                  // "imir": -1 none, 0 top and bottom exchanged, 1 left and right
};

enum class TAvifParse {
    Ok,
    Damaged,      // not an AVIF still picture, or boxes that do not fit the file
    Unsupported,  // well formed, but a kind this reader does not decode (a sequence only, a
                  // grid of alpha, data made from other items)
};

// Reads the boxes of an AVIF picture. The primary item's size is checked against the
// picture limits (PictureLimits.h); an item whose data is not whole in the file is refused.
TAvifParse ParseAvifContainer(TAvifByteSource& source, TAvifStill& still);

}  // namespace tapistro::imaging
