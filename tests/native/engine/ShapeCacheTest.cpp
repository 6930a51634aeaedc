// shapes.dat: the shapes read come back for the files as they were read, a file that
// changed (its size or its last write) is read again, a damaged file gives no shape, and
// pictures no longer listed leave the file at its next write.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/model/Collection.h"
#include "engine/model/ShapeCache.h"

namespace tapistro {
namespace {

constexpr std::uint64_t kPictureBytes = 123456;
constexpr std::int64_t kWritten = 133000000000000000;

TWallpaperFile Row(std::int32_t id, const char16_t* path, TPictureShape shape, bool read = true)
{
    TWallpaperFile file(id, path);
    file.shape = shape;
    file.shapeRead = read;
    file.fileVersion = FileVersionOf(kPictureBytes + id, kWritten);
    return file;
}

// A landscape, a portrait, a picture whose header could not be read, and one not read yet.
TWallpaperFiles ReadRows()
{
    TWallpaperFiles files;
    files.push_back(Row(1, u"C:\\Pictures\\wide.jpg", TPictureShape::Landscape));
    files.push_back(Row(2, u"C:\\Pictures\\tall.jpg", TPictureShape::Portrait));
    files.push_back(Row(3, u"C:\\Pictures\\broken.jpg", TPictureShape::Unknown));
    files.push_back(Row(4, u"C:\\Pictures\\later.jpg", TPictureShape::Unknown, false));
    return files;
}

// What a build after a start makes of the rows: the same paths at the versions it sees.
TWallpaperFiles Rebuilt(const TWallpaperFiles& read, const TShapeCache& cache)
{
    TWallpaperFiles rebuilt;
    for (const TWallpaperFile& file : read) {
        rebuilt.emplace_back(file.id, file.FullPath());
        FillShape(rebuilt.back(), file.fileVersion, cache);
    }
    return rebuilt;
}

TEST(ShapeCache, ShapesComeBackForTheFilesAsTheyWereRead)
{
    const TWallpaperFiles read = ReadRows();
    const TWallpaperFiles rebuilt = Rebuilt(read, TShapeCache::FromBytes(ShapeCacheBytes(ShapeRecordsOf(read))));
    for (std::size_t row = 0; row < read.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rebuilt[row].shape, read[row].shape);
        EXPECT_EQ(rebuilt[row].shapeRead, read[row].shapeRead);
        EXPECT_EQ(rebuilt[row].fileVersion, read[row].fileVersion);
    }
}

TEST(ShapeCache, ChangedFileIsReadAgain)
{
    const TWallpaperFiles read = ReadRows();
    const TShapeCache cache = TShapeCache::FromBytes(ShapeCacheBytes(ShapeRecordsOf(read)));
    const struct {
        const char* name;
        std::uint64_t version;
    } cases[] = {
        {"as read", FileVersionOf(kPictureBytes + 1, kWritten)},
        {"a byte more", FileVersionOf(kPictureBytes + 2, kWritten)},
        {"written later", FileVersionOf(kPictureBytes + 1, kWritten + 1)},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.name);
        TWallpaperFile file(1, u"C:\\Pictures\\wide.jpg");
        FillShape(file, change.version, cache);
        const bool same = change.version == read[0].fileVersion;
        EXPECT_EQ(file.shapeRead, same);
        EXPECT_EQ(file.shape, same ? TPictureShape::Landscape : TPictureShape::Unknown);
        EXPECT_EQ(file.fileVersion, change.version);
    }
    // Another path with the same version has no shape either.
    TWallpaperFile other(9, u"C:\\Pictures\\other.jpg");
    FillShape(other, read[0].fileVersion, cache);
    EXPECT_FALSE(other.shapeRead);
}

TEST(ShapeCache, DamagedFileGivesNoShape)
{
    const std::string whole = ShapeCacheBytes(ShapeRecordsOf(ReadRows()));
    ASSERT_FALSE(TShapeCache::FromBytes(whole).Empty());
    std::string changed = whole;
    changed[20] = static_cast<char>(changed[20] ^ 0x10);
    std::string wrongMark = whole;
    wrongMark[0] = 'X';
    std::string longer = whole;
    longer.push_back('\0');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", whole.substr(0, whole.size() - 1)},
        {"cut in its records", whole.substr(0, 30)},
        {"a record changed", changed},
        {"another mark", wrongMark},
        {"a byte more", longer},
        {"text", "1=C:\\Pictures\\wide.jpg\r\n"},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const TShapeCache cache = TShapeCache::FromBytes(damaged.bytes);
        EXPECT_TRUE(cache.Empty());
        TWallpaperFile file(1, u"C:\\Pictures\\wide.jpg");
        FillShape(file, ReadRows()[0].fileVersion, cache);
        EXPECT_FALSE(file.shapeRead);
    }
}

TEST(ShapeCache, RemovedPicturesLeaveAtTheNextWrite)
{
    TWallpaperFiles listed = ReadRows();
    const TWallpaperFile removed = listed[1];
    listed.erase(listed.begin() + 1);
    const TShapeCache cache = TShapeCache::FromBytes(ShapeCacheBytes(ShapeRecordsOf(listed)));
    TWallpaperFile file(removed.id, removed.FullPath());
    FillShape(file, removed.fileVersion, cache);
    EXPECT_FALSE(file.shapeRead);
    TWallpaperFile kept(1, u"C:\\Pictures\\wide.jpg");
    FillShape(kept, listed[0].fileVersion, cache);
    EXPECT_EQ(kept.shape, TPictureShape::Landscape);
}

// A list built while headers were read: the shapes go to the rows by ID, and a row whose
// file the build saw at another version does not take the older shape.
TEST(ShapeCache, ReadShapesGoToTheRowsOfTheirIDs)
{
    TWallpaperFiles rebuilt = Rebuilt(ReadRows(), TShapeCache());
    rebuilt.erase(rebuilt.begin());  // picture 1 was removed meanwhile
    SetReadShapes(rebuilt, {{1, 11, TPictureShape::Landscape}, {4, 44, TPictureShape::Square}});
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[2].id, 4);
    EXPECT_EQ(rebuilt[2].shape, TPictureShape::Square);
    EXPECT_TRUE(rebuilt[2].shapeRead);
    EXPECT_EQ(rebuilt[2].fileVersion, 44u);
    EXPECT_FALSE(rebuilt[0].shapeRead);

    TWallpaperFiles older = ReadRows();
    TWallpaperFiles newer = Rebuilt(older, TShapeCache());
    newer[1].fileVersion += 1;  // picture 2 changed since it was read
    CarryShapes(older, newer);
    EXPECT_EQ(newer[0].shape, TPictureShape::Landscape);
    EXPECT_TRUE(newer[0].shapeRead);
    EXPECT_FALSE(newer[1].shapeRead);
    EXPECT_EQ(newer[1].shape, TPictureShape::Unknown);
    EXPECT_TRUE(newer[2].shapeRead);
    EXPECT_FALSE(newer[3].shapeRead);
}

// A drive that is away when the file is written: the records of its pictures, still stored
// in settings.ini but not listed now, are kept; the record of a picture no longer stored,
// and the older record of a listed picture read again, go.
TEST(ShapeCache, TheRecordsOfStoredPicturesThatAreAwayAreKept)
{
    const TWallpaperFiles before = ReadRows();
    const TShapeCache cache = TShapeCache::FromBytes(ShapeCacheBytes(ShapeRecordsOf(before)));
    TWallpaperFiles listed;
    listed.push_back(Row(1, u"C:\\Pictures\\wide.jpg", TPictureShape::Portrait));
    listed.back().fileVersion = FileVersionOf(1, kWritten);  // changed, and read again
    listed.push_back(Row(4, u"C:\\Pictures\\later.jpg", TPictureShape::Unknown, false));
    TWallpaperFiles stored = listed;
    stored.insert(stored.begin() + 1, before[1]);  // tall.jpg: stored, its drive away
    std::vector<std::uint64_t> listedHashes;
    for (const TWallpaperFile& file : listed)
        listedHashes.push_back(PictureIdentityHash(file));

    const TShapeCache written = TShapeCache::FromBytes(
        ShapeCacheBytes(KeepRecordsOfAwayPictures(ShapeRecordsOf(listed), listedHashes, stored, cache)));
    struct Case {
        const char* what;
        const TWallpaperFile& file;
        std::optional<TPictureShape> shape;
    };
    const Case cases[] = {
        {"listed, as read now", listed[0], TPictureShape::Portrait},
        {"listed, as read before", before[0], std::nullopt},
        {"away", before[1], TPictureShape::Portrait},
        {"no longer stored", before[2], std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(written.Find(PictureIdentityHash(test.file), test.file.fileVersion), test.shape) << test.what;
}

}  // namespace
}  // namespace tapistro
