// One picture of the user's list, as the main window holds it: one element per list row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tapistro {

struct TWallpaperFile {
    std::u16string FileName;  // the name part of FullPath, shown as the row text
    std::u16string FullPath;  // as stored in section "Files"
    std::int32_t ID = 0;      // the picture's key in section "Files"
};

// In ascending order of ID after every rebuild, so list order is ID order.
using TWallpaperFiles = std::vector<TWallpaperFile>;

// The row whose ID is the given one, or -1.
std::ptrdiff_t RowOfID(const TWallpaperFiles& files, std::int32_t id);

}  // namespace tapistro
