#include "engine/work/FolderScan.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "engine/settings/SettingsStore.h"
#include "imaging/PictureFormats.h"
#include "storage/FileHelpers.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"
#include "win/NoDriveErrorBoxes.h"
#include "win/Win32Handles.h"

namespace tapistro {

namespace {

// A folder as the file system knows it, whatever the path that led to it: the volume's
// serial number and the folder's file index.
using TFolderID = std::pair<std::uint32_t, std::uint64_t>;

std::optional<TFolderID> IdentifyFolder(const std::u16string& folder)
{
    // No access rights are needed to read the IDs; the flag lets a folder be opened, and
    // a junction or link is followed to the folder it names.
    const TOwnedKernelHandle handle(CreateFileW(ToWide(folder).c_str(), 0,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!handle || !GetFileInformationByHandle(handle.Get(), &information)) return std::nullopt;
    return TFolderID(information.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow);
}

bool IsPassedOverFolder(std::uint32_t attributes)
{
    return (attributes & (faHidden | faSysFile)) == (faHidden | faSysFile);
}

class TFolderWalk {
public:
    explicit TFolderWalk(bool subfolders) : subfolders_(subfolders) {}

    TPathList Run(const std::u16string& root)
    {
        std::vector<std::u16string> pending{root};
        while (!pending.empty()) {
            const std::u16string folder = std::move(pending.back());
            pending.pop_back();
            if (!FirstVisit(folder)) continue;
            const std::vector<std::u16string> below = ListFolder(folder);
            pending.insert(pending.end(), below.rbegin(), below.rend());
        }
        return std::move(pictures_);
    }

private:
    bool FirstVisit(const std::u16string& folder)
    {
        const std::optional<TFolderID> id = IdentifyFolder(folder);
        return id && visited_.insert(*id).second;
    }

    // Adds the folder's pictures; gives its subfolders to scan, when they are wanted.
    std::vector<std::u16string> ListFolder(const std::u16string& folder)
    {
        std::vector<std::u16string> below;
        TSearchRecW entry;
        for (std::uint32_t code = StartSearch(PathInFolder(folder, u"*.*"), faAnyFile, entry); code == 0;
             code = ContinueSearch(entry)) {
            if (entry.entryName == u"." || entry.entryName == u"..") continue;
            if ((entry.attributes & faDirectory) != 0) {
                if (subfolders_ && !IsPassedOverFolder(entry.attributes))
                    below.push_back(PathInFolder(folder, entry.entryName));
            } else if ((entry.attributes & faVolumeID) == 0 && IsPictureExtension(ExtensionOf(entry.entryName))) {
                pictures_.Add(PathInFolder(folder, entry.entryName));
            }
        }
        EndSearch(entry);
        return below;
    }

    bool subfolders_;
    std::set<TFolderID> visited_;
    TPathList pictures_;
};

}  // namespace

std::u16string PathInFolder(const std::u16string& folder, const std::u16string& name)
{
    if (!folder.empty() && folder.back() == u'\\') return folder + name;
    return folder + u"\\" + name;
}

TAddScan ScanDroppedPaths(const std::vector<std::u16string>& paths, bool subfolders)
{
    TAddScan scan;
    for (const std::u16string& path : paths) {
        if (HasFolder(path))
            scan.items.push_back({u"", ScanWatchedFolder({path, subfolders})});
        else
            scan.items.push_back({path, std::nullopt});
    }
    return scan;
}

TAddScan ScanChosenFolder(const std::u16string& folder, bool subfolders)
{
    return TAddScan{{{u"", ScanWatchedFolder({folder, subfolders})}}};
}

TScannedFolder ScanWatchedFolder(const TWatchedFolder& folder)
{
    TScannedFolder scanned{folder, false, {}};
    const TNoDriveErrorBoxes quiet;
    if (!HasFolder(folder.path)) return scanned;
    scanned.present = true;
    scanned.pictures = TFolderWalk(folder.subfolders).Run(folder.path);
    return scanned;
}

TStoredPaths StoredPathsOf(std::shared_ptr<const TIniDocument> settings)
{
    return TStoredPaths(*settings, ReadNumber(*settings, setting::LastID));
}

namespace {

void LeaveOutStored(TScannedFolder& folder, const TStoredPaths& stored)
{
    TPathList mayBeNew;
    for (std::size_t index = 0; index < folder.pictures.Count(); ++index) {
        if (!stored.Holds(folder.pictures[index])) mayBeNew.Add(folder.pictures[index]);
    }
    folder.pictures = std::move(mayBeNew);
}

}  // namespace

void LeaveOutStoredPictures(std::vector<TScannedFolder>& scanned, const TStoredPaths& stored)
{
    for (TScannedFolder& folder : scanned)
        LeaveOutStored(folder, stored);
}

void LeaveOutStoredPictures(TAddScan& scan, const TStoredPaths& stored)
{
    for (TAddScan::TItem& item : scan.items) {
        if (item.folder) LeaveOutStored(*item.folder, stored);
    }
}

}  // namespace tapistro
