// Which listed pictures' files are there, as a rebuild of the list asks for every one of
// them (Windows only).
#pragma once

#ifdef _WIN32

#include <vector>

#include "engine/WallpaperFile.h"

namespace tapistro {

// For each of `files`, whether its path names a file (a folder is no picture file).
//
// Asking the file system path by path costs a system call per picture, which under Wine
// makes a list of 100,000 take seconds. Most pictures of a big list share a few folders,
// so a folder with many listed pictures is listed once and its names looked up; a name
// not found there exactly (another case, a path the system reads differently) is asked
// for by its path, so the answer is always the one the path gives.
std::vector<bool> PresentPictures(const TWallpaperFiles& files);

}  // namespace tapistro

#endif
