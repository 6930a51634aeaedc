#include "engine/WallpaperFile.h"

namespace tapistro {

std::ptrdiff_t RowOfID(const TWallpaperFiles& files, std::int32_t id)
{
    for (std::size_t row = 0; row < files.size(); ++row) {
        if (files[row].ID == id) return static_cast<std::ptrdiff_t>(row);
    }
    return -1;
}

}  // namespace tapistro
