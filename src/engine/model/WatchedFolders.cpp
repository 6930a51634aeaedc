/*
 * Turns the lines of section "Folders" into watched folders and back, and decides whether a
 * picture lies in one of them. Reading, remembering and forgetting all go through
 * ParseWatchedFolder, so a line without a full path never counts as a folder. Paths are compared
 * without their trailing backslashes, through IsSamePicture.
 */
#include "engine/model/WatchedFolders.h"

#include <algorithm>
#include <cstdint>

#include "engine/model/Collection.h"
#include "engine/settings/SettingsFile.h"
#include "storage/NumberText.h"

namespace tapistro {

namespace {

std::u16string_view WithoutTrailingBackslash(std::u16string_view path)
{
    while (!path.empty() && path.back() == u'\\')
        path.remove_suffix(1);
    return path;
}

// "C:\..." or "\\server\share...": a relative path would depend on the folder the
// program was started in.
bool IsFullPath(std::u16string_view path)
{
    const bool drive = path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
    return drive || (path.size() > 2 && path[0] == u'\\' && path[1] == u'\\');
}

std::optional<std::u16string> FolderOfLine(const TIniPair& pair)
{
    if (const std::optional<TWatchedFolder> folder = ParseWatchedFolder(pair.value)) return folder->path;
    return std::nullopt;
}

}  // namespace

std::optional<TWatchedFolder> ParseWatchedFolder(std::u16string_view value)
{
    TWatchedFolder folder;
    // The last bar splits the line: "D:\Scans|1" gives the flag "1" and the path "D:\Scans". A
    // flag that is no number counts as 0, and without a bar the whole value is the path.
    const std::size_t bar = value.rfind(u'|');
    if (bar != std::u16string_view::npos) {
        const std::u16string_view flag = value.substr(bar + 1);
        folder.subfolders = ParseNumber(flag).value_or(0) != 0;
        value = value.substr(0, bar);
    }
    // Blanks around the path are the line's, not the folder's.
    while (!value.empty() && value.front() == u' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == u' ')
        value.remove_suffix(1);
    // Checked after the blanks are gone, since a leading blank would shift the drive's colon and
    // backslash out of place.
    if (!IsFullPath(value)) return std::nullopt;
    folder.path = std::u16string(value);
    return folder;
}

std::u16string WatchedFolderValue(const TWatchedFolder& folder)
{
    return folder.path + (folder.subfolders ? u"|1" : u"|0");
}

bool IsSameFolder(std::u16string_view left, std::u16string_view right)
{
    return IsSamePicture(WithoutTrailingBackslash(left), WithoutTrailingBackslash(right));
}

namespace {

// The picture's path is `head` and then a tail that holds no backslash: a listed picture's
// folder part is looked at where it is, with 100,000 pictures at a time.
bool IsInWatchedFolder(const TWatchedFolder& folder, std::u16string_view head, bool hasTail)
{
    // A drive root "C:\" shrinks to "C:" here, so one rule serves roots and ordinary folders: the
    // backslash must follow the base.
    const std::u16string_view base = WithoutTrailingBackslash(folder.path);
    // The size test comes first because it makes head[base.size()] a valid index. The backslash
    // test keeps siblings out: for "D:\Scans" (8 characters), "D:\Scans2\a.jpg" has "2" at index
    // 8. The text comparison, the dearest test, comes last.
    if (head.size() <= base.size() || head[base.size()] != u'\\' || !IsSamePicture(head.substr(0, base.size()), base))
        return false;
    if (head.size() == base.size() + 1 && !hasTail) return false;  // the folder itself
    // The search starts after the base's own separator: in "D:\Scans\2024\a.jpg" it finds the
    // backslash after "2024", so that picture counts only with subfolders. The tail holds no
    // backslash, so looking at the head is enough.
    return folder.subfolders || head.find(u'\\', base.size() + 1) == std::u16string_view::npos;
}

}  // namespace

bool IsInWatchedFolder(const TWatchedFolder& folder, std::u16string_view picturePath)
{
    return IsInWatchedFolder(folder, picturePath, false);
}

bool IsInWatchedFolder(const TWatchedFolder& folder, const TWallpaperFile& picture)
{
    return IsInWatchedFolder(folder, picture.FolderPart(), picture.HasFileName());
}

std::vector<TWatchedFolder> StoredWatchedFolders(const TIniDocument& settings)
{
    std::vector<TWatchedFolder> folders;
    for (const TIniPair& pair : settings.Pairs(setting::kFolders)) {
        const std::optional<TWatchedFolder> folder = ParseWatchedFolder(pair.value);
        if (!folder) continue;
        const bool known = std::any_of(folders.begin(), folders.end(), [&](const TWatchedFolder& other) {
            return IsSameFolder(other.path, folder->path);
        });
        if (!known) folders.push_back(*folder);
    }
    return folders;
}

void RememberWatchedFolder(TIniDocument& settings, const TWatchedFolder& folder)
{
    std::int32_t lastKey = 0;
    for (const TIniPair& pair : settings.Pairs(setting::kFolders)) {
        const std::optional<std::u16string> path = FolderOfLine(pair);
        if (path && IsSameFolder(*path, folder.path)) {
            // The first matching line is the one changed, the same one StoredWatchedFolders goes
            // by when a folder is written twice.
            settings.SetValue(setting::kFolders, pair.key, WatchedFolderValue({*path, folder.subfolders}));
            return;
        }
        // Lines whose path is unusable still count here, so the new key stays clear of theirs; a
        // key that is no number counts as 0. Keys 1 and 4 make the next one 5, and gaps are not
        // filled.
        lastKey = std::max(lastKey, ParseWallpaperKey(pair.key).value_or(0));
    }
    settings.AppendPairs(setting::kFolders, {{WallpaperKey(lastKey + 1), WatchedFolderValue(folder)}});
}

void ForgetWatchedFolder(TIniDocument& settings, std::u16string_view folder)
{
    // RemoveKeys is given only keys, so the lines of this folder are first found by path and their
    // keys gathered.
    std::vector<std::u16string> keys;
    for (const TIniPair& pair : settings.Pairs(setting::kFolders)) {
        const std::optional<std::u16string> path = FolderOfLine(pair);
        if (path && IsSameFolder(*path, folder)) keys.push_back(pair.key);
    }
    settings.RemoveKeys(setting::kFolders, [&](std::u16string_view key) {
        return std::any_of(keys.begin(), keys.end(), [&](const std::u16string& k) { return IsSamePicture(k, key); });
    });
}

}  // namespace tapistro
