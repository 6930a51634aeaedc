#include "engine/work/PresentPictures.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/work/FolderScan.h"
#include "engine/model/ShapeCache.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"
#include "storage/Wtf8.h"
#include "win/NoDriveErrorBoxes.h"
#include "win/Win32Handles.h"

namespace tapistro {

namespace {

// From this many listed pictures on, a folder is listed rather than asked picture by picture.
constexpr std::size_t kPicturesWorthAListing = 16;

using TFileVersion = std::optional<std::uint64_t>;

std::uint64_t VersionOf(DWORD sizeHigh, DWORD sizeLow, FILETIME written)
{
    const auto joined = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
    return FileVersionOf(joined(sizeHigh, sizeLow),
                         static_cast<std::int64_t>(joined(written.dwHighDateTime, written.dwLowDateTime)));
}

// Reading the attributes finds the file by its path; HasFile lists the folder for the name,
// which some file systems do entry by entry.
TFileVersion FileVersionAt(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return VersionOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

// Names in WTF-8, as a listed picture keeps its own: looked up without a copy.
struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
using TFileNames = std::unordered_map<std::string, std::uint64_t, TNameHash, std::equal_to<>>;

constexpr std::size_t kMostListingThreads = 4;

// The names of the folder's files with their versions, as the system lists them: the
// plain search, without short names, in big batches.
TFileNames FileNamesIn(const std::u16string& folder)
{
    TFileNames names;
    WIN32_FIND_DATAW entry{};
    const TOwnedFindHandle search(FindFirstFileExW(ToWide(PathInFolder(folder, u"*")).c_str(), FindExInfoBasic, &entry,
                                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!search) return names;
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.emplace(ToWtf8(FromWide(entry.cFileName)),
                          VersionOf(entry.nFileSizeHigh, entry.nFileSizeLow, entry.ftLastWriteTime));
    } while (FindNextFileW(search.Get(), &entry));
    return names;
}

// Only a path that is its folder, one backslash and its name is looked up in a listing
// ("C:name" names a file of the drive's current folder, not of "C:\\").
bool IsListableFolderPart(std::u16string_view folderPart, const std::u16string& folder)
{
    return !folder.empty() && PathInFolder(folder, u"") == folderPart;
}

// A folder part and the rows of the pictures in it.
using TFolderRows = std::pair<std::u16string_view, std::vector<std::size_t>>;

std::vector<TFolderRows> RowsByFolder(const TWallpaperFiles& files)
{
    std::vector<TFolderRows> folders;
    std::unordered_map<std::u16string_view, std::size_t> placeOf;
    for (std::size_t row = 0; row < files.size(); ++row) {
        const auto [place, isNew] = placeOf.emplace(files[row].FolderPart(), folders.size());
        if (isNew) folders.emplace_back(files[row].FolderPart(), std::vector<std::size_t>());
        folders[place->second].second.push_back(row);
    }
    return folders;
}

}  // namespace

std::vector<TFileVersion> PresentPictures(const TWallpaperFiles& files)
{
    const std::vector<TFolderRows> folders = RowsByFolder(files);
    // Listing a folder waits on the file system, so the folders are shared out among the
    // processors; each picture's answer has a place of its own.
    std::vector<TFileVersion> versions(files.size());
    std::atomic<std::size_t> nextFolder{0};
    const auto checkFolders = [&] {
        const TNoDriveErrorBoxes quiet;
        for (std::size_t at = nextFolder++; at < folders.size(); at = nextFolder++) {
            const auto& [folderPart, indexes] = folders[at];
            const std::u16string folder = FolderOf(folderPart);
            TFileNames names;
            if (indexes.size() >= kPicturesWorthAListing && IsListableFolderPart(folderPart, folder))
                names = FileNamesIn(folder);
            for (const std::size_t index : indexes) {
                const auto listed = names.find(files[index].FileNameWtf8());
                versions[index] = listed != names.end() ? listed->second : FileVersionAt(files[index].FullPath());
            }
        }
    };
    std::vector<std::jthread> helpers;
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    for (std::size_t helper = 1; helper < std::min<std::size_t>(processors, kMostListingThreads); ++helper)
        helpers.emplace_back(checkFolders);
    checkFolders();
    helpers.clear();
    return versions;
}

}  // namespace tapistro
