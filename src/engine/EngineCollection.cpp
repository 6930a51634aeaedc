// Adding, listing and removing the user's pictures.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "engine/AddBatch.h"
#include "engine/model/Collection.h"
#include "engine/model/ShapeCache.h"
#include "engine/work/PresentPictures.h"
#include "engine/model/WatchedFolders.h"
#include "engine/WallpaperEngine.h"
#include "imaging/PictureFormats.h"
#include "storage/FileHelpers.h"
#include "storage/IniDocument.h"
#include "storage/NumberText.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"

namespace tapistro {

void TWallpaperEngine::AddWallpaperFile(const std::u16string& path)
{
    TAddBatch batch(*this);
    batch.Run([&] { batch.AddFile(path); });
}

void TWallpaperEngine::AddWallpaperFolder(const std::u16string& folder, bool subfolders)
{
    TAddBatch batch(*this);
    batch.Run([&] { batch.AddFolder(folder, subfolders); });
}

TWallpaperFiles ListStoredPictures(const std::u16string& settingsPath, std::shared_ptr<const TIniDocument> kept,
                                   const std::u16string& shapesPath)
{
    // The file's text goes before the list is made: with a big list both are many megabytes.
    TWallpaperFiles stored;
    {
        const std::shared_ptr<const TIniDocument> settings =
            kept ? std::move(kept) : TSettingsStore(settingsPath).Read();
        stored = CollectStoredPictures(*settings, ReadNumber(*settings, setting::LastID));
    }
    const std::vector<std::optional<std::uint64_t>> versions = PresentPictures(stored);
    const TShapeCache shapes = shapesPath.empty() ? TShapeCache() : ReadShapeCache(shapesPath);
    TWallpaperFiles files;
    files.reserve(stored.size());
    for (std::size_t index = 0; index < stored.size(); ++index) {
        if (!versions[index]) continue;
        FillShape(stored[index], *versions[index], shapes);
        files.push_back(std::move(stored[index]));
    }
    return files;
}

void TWallpaperEngine::ReloadListInPlace()
{
    files_.clear();
    TakeWallpaperList(ListStoredPictures(SettingsPath(), Settings().Read(), ShapesPath()), listGeneration_);
}

// The rows from `firstNewRow` on are the edit's new pictures. The deck takes the edit
// alone: the list may not be whole yet (the first list is still being built).
void TWallpaperEngine::EditedListInPlace(std::size_t firstNewRow)
{
    ++listGeneration_;
    std::vector<std::int32_t> added;
    for (std::size_t row = firstNewRow; row < files_.size(); ++row)
        added.push_back(files_[row].id);
    deck_.Add(added, random_);
    listener_->ListChanged();
    ReadUnknownShapes();
}

bool TWallpaperEngine::TakeWallpaperList(TWallpaperFiles files, std::uint64_t begunAt)
{
    if (begunAt != listGeneration_) return false;
    ++listGeneration_;
    CarryShapes(files_, files);
    files_ = std::move(files);
    // Added pictures join the random order's round, removed ones leave it.
    deck_.Sync(files_, random_);
    listener_->ListChanged();
    shapesAskedUpTo_ = 0;
    ReadUnknownShapes();
    return true;
}

void TWallpaperEngine::AddDroppedPaths(const std::vector<std::u16string>& paths)
{
    const bool subfolders = SubfoldersChoice();
    StartAdd([paths, subfolders] { return ScanDroppedPaths(paths, subfolders); }, &TWallpaperEngine::TakeDroppedPaths);
}

void TWallpaperEngine::TakeDroppedPaths(const TAddScan& dropped)
{
    if (dropped.items.empty()) return;
    const std::size_t firstNewRow = files_.size();
    TAddBatch batch(*this);
    batch.Run([&] {
        for (const TAddScan::TItem& item : dropped.items) {
            if (item.folder) {
                batch.AddScannedFolder(*item.folder);
                if (item.folder->present) batch.RememberFolder(item.folder->folder);
            } else {
                batch.AddFile(item.file);
            }
        }
    });
    EditedListInPlace(firstNewRow);
}

bool TWallpaperEngine::SubfoldersChoice() const
{
    return ReadFlag(*Settings().Read(), setting::Subfolders);
}

// As the background reading sets a shape, so that it does not read this one again.
void TWallpaperEngine::UsePictureShape(std::int32_t id, TPictureShape shape)
{
    const std::ptrdiff_t row = RowOfID(files_, id);
    if (row >= 0) SetReadShapes(files_, {{id, files_[static_cast<std::size_t>(row)].fileVersion, shape}});
}

std::u16string TWallpaperEngine::DialogStartFolder() const
{
    std::u16string lastDir = ReadText(*Settings().Read(), setting::LastDir);
    return HasFolder(lastDir) ? lastDir : std::u16string();
}

void TWallpaperEngine::AddChosenFiles(const std::vector<std::u16string>& files)
{
    const std::size_t firstNewRow = files_.size();
    TAddBatch batch(*this);
    batch.Run([&] {
        for (const std::u16string& file : files)
            batch.AddFile(file);
        if (files.empty()) return;
        const std::u16string folder = FolderOf(files.front());
        if (!folder.empty() && HasFolder(folder)) batch.SetValue(setting::LastDir, folder);
    });
    EditedListInPlace(firstNewRow);
    RebuildList();
}

void TWallpaperEngine::AddChosenFolder(const std::u16string& folder, bool subfolders)
{
    StartAdd([folder, subfolders] { return ScanChosenFolder(folder, subfolders); },
             &TWallpaperEngine::TakeChosenFolder);
}

void TWallpaperEngine::TakeChosenFolder(const TAddScan& chosen)
{
    const TScannedFolder& scanned = chosen.items.at(0).folder.value();
    const std::size_t firstNewRow = files_.size();
    TAddBatch batch(*this);
    batch.Run([&] {
        batch.AddScannedFolder(scanned);
        batch.SetValue(setting::Subfolders, scanned.folder.subfolders ? u"1" : u"0");
        if (!scanned.present) return;
        batch.SetValue(setting::LastDir, scanned.folder.path);
        batch.RememberFolder(scanned.folder);
    });
    EditedListInPlace(firstNewRow);
}

// A removed picture of a watched folder is kept in "Removed" (engine/AddBatch.h).
void TWallpaperEngine::RemoveWallpapers(const std::vector<std::int32_t>& ids)
{
    const std::unordered_set<std::int32_t> removed(ids.begin(), ids.end());
    Settings().Update([&](TIniDocument& settings) {
        settings.RemoveKeys(setting::kFiles, [&](std::u16string_view key) {
            const std::optional<std::int32_t> id = ParseWallpaperKey(key);
            return id && removed.count(*id) != 0;
        });
        const std::vector<TWatchedFolder> folders = StoredWatchedFolders(settings);
        std::vector<TStoredPair> keptOut;
        for (const TWallpaperFile& file : files_) {
            const bool watched = std::any_of(folders.begin(), folders.end(), [&](const TWatchedFolder& folder) {
                return IsInWatchedFolder(folder, file);
            });
            if (watched && removed.count(file.id) != 0) keptOut.push_back({WallpaperKey(file.id), file.FullPath()});
        }
        if (!keptOut.empty()) settings.AppendPairs(setting::kRemoved, keptOut);
    });
    std::erase_if(files_, [&](const TWallpaperFile& file) { return removed.count(file.id) != 0; });
    deck_.Remove(removed);
    EditedListInPlace(files_.size());
    if (listBuild_.Running()) RebuildList();  // the one running reads the file as it was
}

}  // namespace tapistro
