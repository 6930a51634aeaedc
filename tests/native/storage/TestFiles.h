// Scratch files for the storage tests.
#pragma once

#include <string>
#include <string_view>

#include "storage/FileIO.h"
#include "storage/TextConv.h"

namespace tapistro::test {

// A path in this test program's scratch folder.
inline std::u16string ScratchPath(std::string_view name)
{
    return Utf8ToUtf16(std::string(TAPISTRO_TEST_TMP) + "/" + std::string(name));
}

// Little-endian UTF-16 bytes of the text, with no mark.
inline std::string Utf16LeBytes(std::u16string_view text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace tapistro::test
