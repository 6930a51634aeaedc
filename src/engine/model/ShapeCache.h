// shapes.dat, beside settings.ini: the shape of each listed picture's header, kept between
// starts so that a library's headers are read once, not at every start. A record is keyed
// by a hash of the picture's path and the file's version (its size and last write), so a
// file that changed is read again. A hash that two paths share, or a damaged file, costs
// only a less fitting picture: the cache is never an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/PictureShape.h"
#include "engine/model/WallpaperFile.h"

namespace tapistro {

// A file's size and last write as one number: any change of either changes it.
std::uint64_t FileVersionOf(std::uint64_t size, std::int64_t written);

struct TShapeRecord {
    std::uint64_t pathHash = 0;  // PictureIdentityHash (engine/Collection.h)
    std::uint64_t fileVersion = 0;
    TPictureShape shape = TPictureShape::Unknown;  // Unknown: the header could not be read
};

class TShapeCache {
public:
    TShapeCache() = default;
    // The records of shapes.dat's bytes; bytes that are not a whole file of them (another
    // file, a write cut short, a record changed) give none.
    static TShapeCache FromBytes(std::string_view bytes);
    // The shape read for the picture's file as it is at `fileVersion`, or nothing when it
    // was not read for it.
    std::optional<TPictureShape> Find(std::uint64_t pathHash, std::uint64_t fileVersion) const;
    bool Empty() const noexcept { return records_.empty(); }
    const std::vector<TShapeRecord>& Records() const noexcept { return records_; }

private:
    std::vector<TShapeRecord> records_;  // by path hash
};

// The records of the rows whose header was read: pictures no longer listed leave the file
// at its next write.
std::vector<TShapeRecord> ShapeRecordsOf(const TWallpaperFiles& files);
// The records of `listed` (ShapeRecordsOf), and those of `before` for the pictures still
// stored but not listed now (a drive that is away, a share that does not answer): when they
// come back their headers are not read again. `listedHashes`: every listed row's path hash.
std::vector<TShapeRecord> KeepRecordsOfAwayPictures(std::vector<TShapeRecord> listed,
                                                    const std::vector<std::uint64_t>& listedHashes,
                                                    const TWallpaperFiles& stored, const TShapeCache& before);
std::string ShapeCacheBytes(const std::vector<TShapeRecord>& records);
// The cache in the file at `path`; a missing or unreadable file gives an empty one.
TShapeCache ReadShapeCache(std::u16string_view path);

// The row's file is at `fileVersion` now (the list's build saw it so): its shape is the
// cache's when the cache has it for that version.
void FillShape(TWallpaperFile& file, std::uint64_t fileVersion, const TShapeCache& cache);

// The shapes of the rows of `from` whose file is as `to` saw it, for the rows of `to` not
// yet read: a list built while headers were read keeps what they gave. Both by ascending ID.
void CarryShapes(const TWallpaperFiles& from, TWallpaperFiles& to);

// What the header's reading gave for the picture of an ID.
struct TReadShape {
    std::int32_t id = 0;
    std::uint64_t fileVersion = 0;
    TPictureShape shape = TPictureShape::Unknown;
};
// Sets each read shape on the row of its ID, when the list still has it (it may have been
// built again meanwhile).
void SetReadShapes(TWallpaperFiles& files, const std::vector<TReadShape>& read);

}  // namespace tapistro
