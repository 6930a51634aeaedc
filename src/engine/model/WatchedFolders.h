// The folders that "Add folder..." and drops remember and that the program watches for
// pictures coming and going: section "Folders" of settings.ini, one line a folder, the
// path and then "|1" when its subfolders are watched too, "|0" when not:
//
//     [Folders]
//     1=C:\Users\Ann\Pictures|1
//     2=D:\Scans|0
//
// No Windows path holds "|", so the path never needs quoting; a hand-written line without
// "|" is a folder without its subfolders. The keys only keep the lines apart.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/WallpaperFile.h"
#include "storage/IniDocument.h"

namespace tapistro {

struct TWatchedFolder {
    std::u16string path;
    bool subfolders = false;
    bool operator==(const TWatchedFolder&) const = default;
};

// A line's value as a folder; nothing unless the path is a full one ("C:\..." or
// "\\server\share...").
std::optional<TWatchedFolder> ParseWatchedFolder(std::u16string_view value);
std::u16string WatchedFolderValue(const TWatchedFolder& folder);

// Whether two paths name the same folder as the list compares paths (A-Z folded), a
// trailing backslash aside.
bool IsSameFolder(std::u16string_view left, std::u16string_view right);
// Whether the picture's path lies in the folder: directly in it, or with its subfolders
// anywhere below it.
bool IsInWatchedFolder(const TWatchedFolder& folder, std::u16string_view picturePath);
bool IsInWatchedFolder(const TWatchedFolder& folder, const TWallpaperFile& picture);

// The folders of section "Folders" in file order; of a folder written twice, the first.
std::vector<TWatchedFolder> StoredWatchedFolders(const TIniDocument& settings);
// Remembers the folder: a line of the same folder keeps its path and takes the new choice
// of subfolders, a new folder gets a line of its own after the others.
void RememberWatchedFolder(TIniDocument& settings, const TWatchedFolder& folder);
// Removes every line of that folder.
void ForgetWatchedFolder(TIniDocument& settings, std::u16string_view folder);

}  // namespace tapistro
