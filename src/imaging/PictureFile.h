// Opening, replacing and removing files by their UTF-16 paths: the only place where the
// picture pipeline meets the file system's own calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace tapistro::imaging {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

// Opens for binary reading with other writers denied where the system can deny them.
// Throws EFOpenError.
TFilePtr OpenPictureFile(const std::u16string& path);

// Creates (or truncates) a file for binary writing. Throws EFCreateError.
TFilePtr CreateOutputFile(const std::u16string& path);

// Size in bytes of an open file, or -1 when it cannot be told; the position is kept.
std::int64_t SizeOfOpenFile(std::FILE* file);

// Moves the position of an open file to offset from its start (past 2 GB too).
bool SeekOpenFile(std::FILE* file, std::uint64_t offset);

// Reads size bytes at offset; false when the file holds fewer.
bool ReadOpenFileAt(std::FILE* file, std::uint64_t offset, void* target, std::size_t size);

// Throws EFCreateError "Cannot create file "<path>". <reason>" for a C library error code.
[[noreturn]] void ThrowCreateError(const std::u16string& path, int error);

}  // namespace tapistro::imaging
