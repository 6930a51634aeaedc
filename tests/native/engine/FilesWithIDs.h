// A picture list of the given IDs, for the order's tests.
#pragma once

#include <initializer_list>
#include <utility>

#include "engine/model/WallpaperFile.h"

namespace tapistro {

inline TWallpaperFiles FilesWithIDs(std::initializer_list<std::int32_t> ids)
{
    TWallpaperFiles files;
    for (std::int32_t id : ids)
        files.emplace_back(id, u"C:\\f");
    return files;
}

// The same, each row with the shape its header would give.
inline TWallpaperFiles FilesWithShapes(std::initializer_list<std::pair<std::int32_t, TPictureShape>> shapes)
{
    TWallpaperFiles files;
    for (const auto& [id, shape] : shapes) {
        files.emplace_back(id, u"C:\\f");
        files.back().shape = shape;
    }
    return files;
}

}  // namespace tapistro
