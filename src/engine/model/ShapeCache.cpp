/*
 * Keeps picture shapes in a checked byte format and moves them between the cache and the picture
 * lists. FromBytes checks and sorts the records, FillShape looks each row up by path hash and file
 * version, and SetReadShapes and CarryShapes bring in shapes read from headers. For saving,
 * ShapeRecordsOf collects the rows already read, KeepRecordsOfAwayPictures adds stored pictures
 * that are not listed, and ShapeCacheBytes writes the result. A row's shape, fileVersion and
 * shapeRead belong together throughout.
 */
#include "engine/model/ShapeCache.h"

#include <algorithm>
#include <string_view>

#include "engine/model/Collection.h"
#include "storage/FileIO.h"

namespace tapistro {

namespace {

// "TPSHAPE" and the format's version, the number of records, the records (path hash, file
// version, shape), then an FNV-1a of every byte before it, all little-endian.
constexpr std::string_view kMark = "TPSHAPE1";
constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kRecordBytes = 8 + 8 + 1;
constexpr std::size_t kCheckBytes = 8;
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashFactor = 1099511628211ull;

std::uint64_t BytesHash(std::string_view bytes, std::uint64_t hash = kHashStart)
{
    for (const char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * kHashFactor;
    return hash;
}

void PutNumber(std::string& bytes, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads the highest byte first, undoing PutNumber: the bytes 2, 1 give 1, then 1 * 256 + 2 = 258.
// The unsigned cast keeps bytes above 127 from being sign-extended.
std::uint64_t NumberAt(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool ByPathHash(const TShapeRecord& left, const TShapeRecord& right)
{
    return left.pathHash < right.pathHash;
}

}  // namespace

std::uint64_t FileVersionOf(std::uint64_t size, std::int64_t written)
{
    std::string bytes;
    PutNumber(bytes, size, 8);
    PutNumber(bytes, static_cast<std::uint64_t>(written), 8);
    return BytesHash(bytes);
}

TShapeCache TShapeCache::FromBytes(std::string_view bytes)
{
    TShapeCache cache;
    const std::size_t fixedBytes = kMark.size() + kCountBytes + kCheckBytes;
    // The size test comes first, so that the reads of the count and the check stay inside the
    // bytes and the subtraction below cannot wrap.
    if (bytes.size() < fixedBytes || bytes.substr(0, kMark.size()) != kMark) return cache;
    const std::uint64_t count = NumberAt(bytes, kMark.size(), kCountBytes);
    // The size must match exactly: two records need 20 fixed bytes and 2 * 17 = 34 more, 54 in
    // all. The count has 32 bits, so the product cannot overflow 64.
    if ((bytes.size() - fixedBytes) != count * kRecordBytes) return cache;
    const std::size_t checked = bytes.size() - kCheckBytes;
    if (NumberAt(bytes, checked, kCheckBytes) != BytesHash(bytes.substr(0, checked))) return cache;
    cache.records_.reserve(count);
    for (std::size_t at = kMark.size() + kCountBytes; at < checked; at += kRecordBytes) {
        const auto shape = static_cast<unsigned char>(bytes[at + 16]);
        // One shape number beyond the enum drops the whole cache, even when the check matches.
        if (shape > static_cast<unsigned char>(TPictureShape::Square)) return TShapeCache();
        cache.records_.push_back({NumberAt(bytes, at, 8), NumberAt(bytes, at + 8, 8), TPictureShape(shape)});
    }
    // Find's binary search needs this order, and ShapeCacheBytes writes records in whatever order
    // it is given.
    std::sort(cache.records_.begin(), cache.records_.end(), ByPathHash);
    return cache;
}

std::optional<TPictureShape> TShapeCache::Find(std::uint64_t pathHash, std::uint64_t fileVersion) const
{
    // The probe sets only the path hash, the one field ByPathHash compares. Records may share a
    // hash, so the loop then picks the one with the file's version.
    const auto [first, last] = std::equal_range(records_.begin(), records_.end(), TShapeRecord{pathHash}, ByPathHash);
    for (auto record = first; record != last; ++record)
        if (record->fileVersion == fileVersion) return record->shape;
    return std::nullopt;
}

std::vector<TShapeRecord> ShapeRecordsOf(const TWallpaperFiles& files)
{
    std::vector<TShapeRecord> records;
    for (const TWallpaperFile& file : files)
        if (file.shapeRead) records.push_back({PictureIdentityHash(file), file.fileVersion, file.shape});
    return records;
}

std::vector<TShapeRecord> KeepRecordsOfAwayPictures(std::vector<TShapeRecord> listed,
                                                    const std::vector<std::uint64_t>& listedHashes,
                                                    const TWallpaperFiles& stored, const TShapeCache& before)
{
    // Holds the hashes of all stored pictures, listed ones too; the test against the shown hashes
    // below leaves those out. A listed row not yet read therefore does not get its old record
    // back.
    std::vector<std::uint64_t> away;
    for (const TWallpaperFile& file : stored)
        away.push_back(PictureIdentityHash(file));
    std::sort(away.begin(), away.end());
    std::vector<std::uint64_t> shown = listedHashes;
    std::sort(shown.begin(), shown.end());
    for (const TShapeRecord& record : before.Records()) {
        if (std::binary_search(away.begin(), away.end(), record.pathHash) &&
            !std::binary_search(shown.begin(), shown.end(), record.pathHash))
            listed.push_back(record);
    }
    return listed;
}

std::string ShapeCacheBytes(const std::vector<TShapeRecord>& records)
{
    std::string bytes(kMark);
    bytes.reserve(kMark.size() + kCountBytes + records.size() * kRecordBytes + kCheckBytes);
    PutNumber(bytes, records.size(), kCountBytes);
    for (const TShapeRecord& record : records) {
        PutNumber(bytes, record.pathHash, 8);
        PutNumber(bytes, record.fileVersion, 8);
        bytes.push_back(static_cast<char>(record.shape));
    }
    // The hash is worked out before PutNumber appends to the bytes, so it covers everything but
    // itself, as FromBytes expects.
    PutNumber(bytes, BytesHash(bytes), kCheckBytes);
    return bytes;
}

TShapeCache ReadShapeCache(std::u16string_view path)
{
    try {
        return TShapeCache::FromBytes(ReadFileBytes(path));
    } catch (const std::exception&) {
        return TShapeCache();
    }
}

void FillShape(TWallpaperFile& file, std::uint64_t fileVersion, const TShapeCache& cache)
{
    file.fileVersion = fileVersion;
    const std::optional<TPictureShape> shape =
        cache.Empty() ? std::nullopt : cache.Find(PictureIdentityHash(file), fileVersion);
    // A cached Unknown still counts as read; only a missing record leaves shapeRead false.
    file.shapeRead = shape.has_value();
    file.shape = shape.value_or(TPictureShape::Unknown);
}

void CarryShapes(const TWallpaperFiles& from, TWallpaperFiles& to)
{
    auto old = from.begin();
    for (TWallpaperFile& file : to) {
        // Both lists are walked once, side by side: with IDs 1, 3, 5 in the old list and 3, 4 in
        // the new, 3 is matched, then 4 moves on to 5 and finds nothing.
        while (old != from.end() && old->id < file.id)
            ++old;
        if (old == from.end()) return;
        // A shape the row already has wins, and an old one is taken only for the same file
        // version.
        if (old->id != file.id || file.shapeRead || !old->shapeRead || old->fileVersion != file.fileVersion) continue;
        file.shape = old->shape;
        file.shapeRead = true;
    }
}

void SetReadShapes(TWallpaperFiles& files, const std::vector<TReadShape>& read)
{
    for (const TReadShape& shape : read) {
        // The binary search needs the list in ascending order of ID.
        const auto row = std::lower_bound(files.begin(), files.end(), shape.id,
                                          [](const TWallpaperFile& file, std::int32_t id) { return file.id < id; });
        if (row == files.end() || row->id != shape.id) continue;
        row->shape = shape.shape;
        // The row takes the version the header was read at, so that ShapeRecordsOf saves the shape
        // under that version.
        row->fileVersion = shape.fileVersion;
        row->shapeRead = true;
    }
}

}  // namespace tapistro
