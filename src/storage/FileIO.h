// Whole-file reads and writes on wide paths, for the portable code.
#pragma once

#include <string>
#include <string_view>

namespace tapistro {

// True when the path names a file (not a folder).
bool IsExistingFile(std::u16string_view path);

// The whole file; raises EFOpenError "Cannot open file "<path>". <reason>". The file is
// opened for reading, letting others read but not write.
std::string ReadFileBytes(std::u16string_view path);

// Creates or truncates the file and writes the bytes; raises EFCreateError
// "Cannot create file "<path>". <reason>".
void WriteFileBytes(std::u16string_view path, std::string_view bytes);

}  // namespace tapistro
