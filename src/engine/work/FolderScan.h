// The picture files of a folder, and of the folders below it when asked, as an add and a
// rescan of a watched folder list them (Windows only).
#pragma once

#ifdef _WIN32

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/WatchedFolders.h"
#include "engine/model/Collection.h"

namespace tapistro {

// Paths held one after another in one buffer: a look through a library of 100,000
// pictures makes no string per picture, so its memory goes back whole when it is done
// (a heap keeps the room of many small freed strings).
class TPathList {
public:
    void Add(std::u16string_view path)
    {
        text_ += path;
        ends_.push_back(text_.size());
    }
    std::size_t Count() const noexcept { return ends_.size(); }
    std::u16string_view operator[](std::size_t index) const
    {
        const std::size_t start = index == 0 ? 0 : ends_[index - 1];
        return std::u16string_view(text_).substr(start, ends_[index] - start);
    }

private:
    std::u16string text_;
    std::vector<std::size_t> ends_;  // where each path ends in text_
};

// A watched folder as one look through it found it.
struct TScannedFolder {
    TWatchedFolder folder;
    bool present = false;  // the folder, and its drive, were there
    TPathList pictures;
};

// Looks through a watched folder (on any thread) for its picture files (by extension,
// hidden ones too) and, with its subfolders, those of the folders below it, folder by
// folder: a folder's own pictures in the order the system lists them, then each of its
// subfolders in that order, depth first.
//
// A subfolder that is both hidden and system (the recycle bin, System Volume Information)
// is passed over. So is a folder that this scan has already been through under any path:
// a junction or symbolic link that leads back up the tree, or to a folder listed before,
// adds nothing twice and never loops. Folders are told apart by their volume's serial
// number and their file ID, which every path to one folder shares. A folder that cannot
// be opened or listed gives nothing, and is no error. A watched folder on a drive without
// its disk is looked at without the system's box.
TScannedFolder ScanWatchedFolder(const TWatchedFolder& folder);

// The paths of an add (dropped, or the folder chosen in the folder browser) in their order,
// each folder looked through already, so the add gives out IDs at once.
struct TAddScan {
    struct TItem {
        std::u16string file;                   // a path that is no folder
        std::optional<TScannedFolder> folder;  // or a folder
    };
    std::vector<TItem> items;
};

// Looks through dropped paths (on any thread): the folders among them with `subfolders`.
TAddScan ScanDroppedPaths(const std::vector<std::u16string>& paths, bool subfolders);
// The folder chosen in the folder browser, which is a folder even when it is gone.
TAddScan ScanChosenFolder(const std::u16string& folder, bool subfolders);

// Leaves out of the looks the pictures that section "Files" holds (TStoredPaths, on the
// looks' thread): a stored picture is never new, so a rescan of a big library hands the
// window's thread only the pictures that may be. Settings older than the take are safe:
// a picture stored then and removed since is kept out by section "Removed" anyway.
void LeaveOutStoredPictures(std::vector<TScannedFolder>& scanned, const TStoredPaths& stored);
// The same for the folders of an add; a user's add of a removed picture still brings it
// back, for "Removed" is not "Files".
void LeaveOutStoredPictures(TAddScan& scan, const TStoredPaths& stored);
// The stored paths of the settings, which are let go before a look begins.
TStoredPaths StoredPathsOf(std::shared_ptr<const TIniDocument> settings);

// `folder` and a name in it, with one backslash between them (a drive's root "C:\" has
// its own).
std::u16string PathInFolder(const std::u16string& folder, const std::u16string& name);

}  // namespace tapistro

#endif
