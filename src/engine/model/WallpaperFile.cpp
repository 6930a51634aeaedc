/*
 * Stores a picture's path as a shared folder string and its own name in WTF-8, and joins them
 * again on request. Rows made through one TPathFolders share a single string per folder.
 */
#include "engine/model/WallpaperFile.h"

#include <utility>

#include "storage/PathParts.h"
#include "storage/Wtf8.h"

namespace tapistro {

std::shared_ptr<const std::u16string> TPathFolders::Of(std::u16string_view folderPart)
{
    // Paths that follow each other in one folder are answered here without a look-up in the map.
    if (last_ && *last_ == folderPart) return last_;
    if (const auto known = known_.find(folderPart); known != known_.end()) {
        last_ = known->second;
        return last_;
    }
    last_ = std::make_shared<const std::u16string>(folderPart);
    known_.emplace(*last_, last_);
    return last_;
}

namespace {

std::u16string_view FolderPartOf(std::u16string_view fullPath)
{
    // Whatever precedes the name stays with the folder, separator included, since FullPath joins
    // the two parts with nothing between.
    return fullPath.substr(0, fullPath.size() - NamePartOf(fullPath).size());
}

}  // namespace

TWallpaperFile::TWallpaperFile(std::int32_t pictureId, std::shared_ptr<const std::u16string> folder,
                               std::u16string_view name)
    : id(pictureId), folder_(std::move(folder)), name_(ToWtf8(name))
{
}

TWallpaperFile::TWallpaperFile(std::int32_t pictureId, std::u16string_view fullPath, TPathFolders& folders)
    : TWallpaperFile(pictureId, folders.Of(FolderPartOf(fullPath)), NamePartOf(fullPath))
{
}

TWallpaperFile::TWallpaperFile(std::int32_t pictureId, std::u16string_view fullPath)
    : TWallpaperFile(pictureId, std::make_shared<const std::u16string>(FolderPartOf(fullPath)), NamePartOf(fullPath))
{
}

std::u16string TWallpaperFile::FullPath() const
{
    std::u16string path;
    // WTF-8 never takes fewer bytes than UTF-16 takes code units, so this room is enough.
    path.reserve(folder_->size() + name_.size());
    path += *folder_;
    AppendFromWtf8(path, name_);
    return path;
}

std::u16string TWallpaperFile::FileName() const
{
    return FromWtf8(name_);
}

// Looks through the rows one by one, so the list need not be sorted; the first match wins, and -1
// means none.
std::ptrdiff_t RowOfID(const TWallpaperFiles& files, std::int32_t id)
{
    for (std::size_t row = 0; row < files.size(); ++row) {
        if (files[row].id == id) return static_cast<std::ptrdiff_t>(row);
    }
    return -1;
}

}  // namespace tapistro
