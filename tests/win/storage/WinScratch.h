// Scratch paths in the Windows form (backslashes), for the helpers that split at them.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "TestFiles.h"

namespace tapistro::test {

inline std::u16string WinScratch(std::string_view name)
{
    std::u16string path = ScratchPath(name);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

}  // namespace tapistro::test
