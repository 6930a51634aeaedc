// A picture list of the given IDs, for the order's tests.
#pragma once

#include <initializer_list>

#include "engine/WallpaperFile.h"

namespace tapistro {

inline TWallpaperFiles FilesWithIDs(std::initializer_list<std::int32_t> ids)
{
    TWallpaperFiles files;
    for (std::int32_t id : ids)
        files.emplace_back(id, u"C:\\f");
    return files;
}

}  // namespace tapistro
