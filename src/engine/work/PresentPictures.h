// Which listed pictures' files are there, as a rebuild of the list asks for every one of
// them (Windows only).
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/model/WallpaperFile.h"

namespace tapistro {

// For each of `files`, the version of the file its path names (FileVersionOf its size and
// last write, engine/ShapeCache.h), or nothing when it names none (a folder is no picture
// file). The listing that tells a file is there tells its size and last write too.
//
// Asking the file system path by path costs a system call per picture, which under Wine
// makes a list of 100,000 take seconds. Most pictures of a big list share a few folders,
// so a folder with many listed pictures is listed once and its names looked up; a name
// not found there exactly (another case, a path the system reads differently) is asked
// for by its path, so the answer is always the one the path gives.
std::vector<std::optional<std::uint64_t>> PresentPictures(const TWallpaperFiles& files);

}  // namespace tapistro

#endif
