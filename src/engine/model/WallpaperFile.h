// One picture of the user's list, as the main window holds it: one element per list row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/model/PictureShape.h"

namespace tapistro {

// The folder parts of many pictures' paths, each text kept once: a library of 100,000
// pictures has a few hundred folders, and its list must stay small.
class TPathFolders {
public:
    std::shared_ptr<const std::u16string> Of(std::u16string_view folderPart);

private:
    std::shared_ptr<const std::u16string> last_;  // pictures come folder by folder
    // Keyed by views of the kept texts themselves.
    std::unordered_map<std::u16string_view, std::shared_ptr<const std::u16string>> known_;
};

class TWallpaperFile {
public:
    // `fullPath` as stored in section "Files"; its folder part is shared through `folders`.
    TWallpaperFile(std::int32_t id, std::u16string_view fullPath, TPathFolders& folders);
    // With a folder part of its own.
    TWallpaperFile(std::int32_t id, std::u16string_view fullPath);

    // As stored in section "Files".
    std::u16string FullPath() const;
    // Everything before the name: the folder and its separator ("C:\Pictures\"), or "".
    std::u16string_view FolderPart() const noexcept { return *folder_; }
    // The name part of FullPath, shown as the row text.
    std::u16string FileName() const;
    std::string_view FileNameWtf8() const noexcept { return name_; }
    bool HasFileName() const noexcept { return !name_.empty(); }

    std::int32_t id = 0;  // the picture's key in section "Files"
    // From the picture's header, kept between starts (shapes.dat); Unknown until read.
    TPictureShape shape = TPictureShape::Unknown;
    // The header was read for the file as it is at `fileVersion`: a file that could not be
    // read stays Unknown and is not read again until it changes.
    bool shapeRead = false;
    // The file's size and last write as the list's build or the header's reading saw them,
    // as one number (FileVersionOf, engine/ShapeCache.h); 0 when not seen.
    std::uint64_t fileVersion = 0;

private:
    TWallpaperFile(std::int32_t id, std::shared_ptr<const std::u16string> folder, std::u16string_view name);

    std::shared_ptr<const std::u16string> folder_;
    std::string name_;  // in WTF-8: a name of up to 15 letters A-Z, digits and the like needs no block of its own
};

// In ascending order of ID after every rebuild, so list order is ID order.
using TWallpaperFiles = std::vector<TWallpaperFile>;

// The row whose ID is the given one, or -1.
std::ptrdiff_t RowOfID(const TWallpaperFiles& files, std::int32_t id);

}  // namespace tapistro
