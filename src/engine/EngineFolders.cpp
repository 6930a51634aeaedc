// The watched folders: what "Add folder..." and drops remember, looked through again when
// they change and once at start, and forgotten when the user says so.
#include <algorithm>
#include <memory>
#include <unordered_set>

#include "engine/AddBatch.h"
#include "engine/WallpaperEngine.h"
#include "engine/model/WatchedFolders.h"

namespace tapistro {

std::vector<TWatchedFolder> TWallpaperEngine::WatchedFolders() const
{
    return StoredWatchedFolders(*Settings().Read());
}

std::vector<TWatchedFolder> TWallpaperEngine::WatchedFoldersAt(const std::vector<std::u16string>& paths) const
{
    std::vector<TWatchedFolder> matching;
    for (const TWatchedFolder& watched : WatchedFolders()) {
        const bool named = std::any_of(paths.begin(), paths.end(),
                                       [&](const std::u16string& path) { return IsSameFolder(watched.path, path); });
        if (named) matching.push_back(watched);
    }
    return matching;
}

// A folder forgotten, or added again with the other subfolder choice, while it was looked
// through is left as it now stands: the look is out of date. New pictures join the list
// in place, as the window's adds do; a look that finds none keeps a list being built.
void TWallpaperEngine::TakeScannedFolders(const std::vector<TScannedFolder>& scanned)
{
    const std::size_t firstNewRow = files_.size();
    const std::vector<TWatchedFolder> watched = WatchedFolders();
    const auto stillWatched = [&](const TWatchedFolder& folder) {
        return std::any_of(watched.begin(), watched.end(), [&](const TWatchedFolder& now) {
            return now.subfolders == folder.subfolders && IsSameFolder(now.path, folder.path);
        });
    };
    TAddBatch batch(*this, TAddBatch::TWhose::Rescan);
    batch.Run([&] {
        for (const TScannedFolder& folder : scanned) {
            if (stillWatched(folder.folder)) batch.AddScannedFolder(folder);
        }
    });
    if (files_.size() != firstNewRow) EditedListInPlace(firstNewRow);
}

std::vector<std::u16string> TWallpaperEngine::FoldersEmptiedBy(const std::vector<std::int32_t>& ids) const
{
    const std::unordered_set<std::int32_t> removed(ids.begin(), ids.end());
    std::vector<std::u16string> emptied;
    for (const TWatchedFolder& folder : WatchedFolders()) {
        bool listed = false;
        bool allRemoved = true;
        for (const TWallpaperFile& file : files_) {
            if (!IsInWatchedFolder(folder, file)) continue;
            listed = true;
            allRemoved = allRemoved && removed.count(file.id) != 0;
        }
        if (listed && allRemoved) emptied.push_back(folder.path);
    }
    return emptied;
}

// The removed pictures kept for the folders go with them.
void TWallpaperEngine::ForgetWatchedFolders(const std::vector<std::u16string>& folders)
{
    if (folders.empty()) return;
    Settings().Update([&](TIniDocument& settings) {
        for (const TWatchedFolder& stored : StoredWatchedFolders(settings)) {
            const bool forgotten = std::any_of(folders.begin(), folders.end(), [&](const std::u16string& folder) {
                return IsSameFolder(folder, stored.path);
            });
            if (!forgotten) continue;
            std::unordered_set<std::u16string> keys;
            for (const TStoredPair& pair : settings.Pairs(setting::kRemoved)) {
                if (IsInWatchedFolder(stored, pair.value)) keys.insert(pair.key);
            }
            settings.RemoveKeys(setting::kRemoved,
                                [&](std::u16string_view key) { return keys.count(std::u16string(key)) != 0; });
            ForgetWatchedFolder(settings, stored.path);
        }
    });
    WatchFolders(WatchedFolders());
}

// The watcher before stops first: no news of it comes after. The news of the new one is
// taken on this thread, and dropped once the engine has finished its work.
void TWallpaperEngine::WatchFolders(const std::vector<TWatchedFolder>& folders)
{
    folderWatcher_.reset();
    if (!post_ || !watching_) return;
    std::vector<TWatchedPath> paths;
    for (const TWatchedFolder& folder : folders)
        paths.push_back({folder.path, folder.subfolders});
    folderWatcher_ = std::make_unique<TFolderWatcher>(
        paths,
        [this, post = post_, watching = std::weak_ptr<bool>(watching_), paths](const std::vector<std::size_t>& places) {
            std::vector<std::u16string> changed;
            for (std::size_t place : places)
                changed.push_back(paths[place].folder);
            post([this, watching, changed = std::move(changed)] {
                if (!watching.expired()) FoldersChanged(changed);
            });
        },
        folderTimes_, folderProbe_);
}

}  // namespace tapistro
