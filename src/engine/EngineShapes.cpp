// The shapes of the listed pictures, for "Match pictures to monitors": the list's build
// takes those shapes.dat keeps; the rest are read from the pictures' headers off the
// window's thread, at low priority and a batch at a time, so the first batches' shapes are
// used while a big library is still being read. The batches grow, so a library's first
// reading writes shapes.dat a few times, not once per picture. Each batch's thread ends
// with it, and none is left once every row is read.
#include <windows.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/model/Collection.h"
#include "engine/settings/SettingsFile.h"
#include "engine/WallpaperEngine.h"
#include "imaging/ShownSize.h"
#include "storage/FileIO.h"

namespace tapistro {

namespace {

constexpr std::size_t kFirstShapeBatch = 256;
constexpr std::size_t kMostShapeBatch = 8192;

// The batch's thread gives way to the program: reading many headers should not slow what
// the user does meanwhile. Its processor priority only: the background mode would also put
// its disk reads last, and the close waits for the read in progress. In place (the engine's
// tests) it lowers the caller's thread for the batch alone.
class TBackgroundPriority {
public:
    TBackgroundPriority()
        : before_(GetThreadPriority(GetCurrentThread())),
          lowered_(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST) != FALSE)
    {
    }
    ~TBackgroundPriority()
    {
        if (lowered_) SetThreadPriority(GetCurrentThread(), before_);
    }
    TBackgroundPriority(const TBackgroundPriority&) = delete;
    TBackgroundPriority& operator=(const TBackgroundPriority&) = delete;

private:
    int before_;
    bool lowered_;
};

struct TShapeQuestion {
    std::int32_t id = 0;
    std::u16string path;
};

// The file's version is read before its header: a file changed in between is read again
// at the next start, never kept with a shape of its older version. A file whose version
// cannot be read (gone, or not reachable now) gives nothing and stays unread, to be asked
// again; one whose header cannot be read is kept as unknown until it changes.
std::optional<TReadShape> ReadShape(const TShapeQuestion& question)
{
    TReadShape read{question.id};
    const std::optional<TFileStamp> stamp = ForeignFileStampOf(question.path);
    if (!stamp) return std::nullopt;
    read.fileVersion = FileVersionOf(stamp->size, stamp->written);
    if (const std::optional<imaging::TShownSize> size = imaging::ReadShownSize(question.path))
        read.shape = ShapeOf(size->width, size->height);
    return read;
}

}  // namespace

std::u16string TWallpaperEngine::ShapesPath() const
{
    return dataFolder_ + u"\\shapes.dat";
}

void TWallpaperEngine::ReadUnknownShapes()
{
    if (!options_.matchShapes || shapeReading_.Running() || *shapeReadingStops_) return;
    std::vector<TShapeQuestion> asked;
    shapeBatch_ = std::clamp(shapeBatch_ * 2, kFirstShapeBatch, kMostShapeBatch);
    for (const TWallpaperFile& file : files_) {
        if (file.shapeRead || file.id <= shapesAskedUpTo_) continue;
        asked.push_back({file.id, file.FullPath()});
        if (asked.size() == shapeBatch_) break;
    }
    if (asked.empty()) return;
    shapesAskedUpTo_ = asked.back().id;
    shapeReading_.Start([asked = std::move(asked), stops = shapeReadingStops_] {
        const TBackgroundPriority low;
        std::vector<TReadShape> read;
        read.reserve(asked.size());
        for (const TShapeQuestion& question : asked) {
            if (*stops) break;
            if (std::optional<TReadShape> shape = ReadShape(question)) read.push_back(*shape);
        }
        return read;
    });
}

// The list may have been built again while the batch ran: the shapes go to the rows of
// their IDs in the list as it is now.
void TWallpaperEngine::ShapesRead()
{
    std::exception_ptr failure;
    const std::vector<TReadShape> read = shapeReading_.Take(failure);
    SetReadShapes(files_, read);
    if (!read.empty()) SaveShapes();
    ReadUnknownShapes();
    if (failure) std::rethrow_exception(failure);
}

// The cache is the program's own memory of the headers: one that cannot be written is read
// again at the next start, and is no error.
void TWallpaperEngine::SaveShapes()
{
    std::vector<std::uint64_t> listedHashes;
    listedHashes.reserve(files_.size());
    for (const TWallpaperFile& file : files_)
        listedHashes.push_back(PictureIdentityHash(file));
    // The settings and the file before are read behind the thread too.
    shapesWriter_.Hand([path = ShapesPath(), records = ShapeRecordsOf(files_), listedHashes = std::move(listedHashes),
                        settingsPath = SettingsPath(), kept = Settings().KeptDocument()]() mutable {
        try {
            const std::shared_ptr<const TIniDocument> settings =
                kept ? std::move(kept) : TSettingsStore(settingsPath).Read();
            const TWallpaperFiles stored = CollectStoredPictures(*settings, ReadNumber(*settings, setting::LastID));
            kept.reset();
            ReplaceFileBytes(path, ShapeCacheBytes(KeepRecordsOfAwayPictures(std::move(records), listedHashes, stored,
                                                                             ReadShapeCache(path))));
        } catch (const std::exception&) {
        }
    });
}

}  // namespace tapistro
