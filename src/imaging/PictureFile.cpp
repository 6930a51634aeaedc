#include "imaging/PictureFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

#ifdef _WIN32
#include <share.h>
#include <windows.h>
#endif

namespace tapistro::imaging {

namespace {

#ifdef _WIN32
std::FILE* OpenFile(const std::u16string& path, const wchar_t* mode, int share)
{
    return _wfsopen(ToWide(path).c_str(), mode, share);
}
#else
std::FILE* OpenFile(const std::u16string& path, const char* mode)
{
    return std::fopen(Utf16ToUtf8(path).c_str(), mode);
}
#endif

}  // namespace

TFilePtr OpenPictureFile(const std::u16string& path)
{
#ifdef _WIN32
    TFilePtr file(OpenFile(path, L"rb", _SH_DENYWR));
#else
    TFilePtr file(OpenFile(path, "rb"));
#endif
    if (!file) {
        const int error = errno;
        throw EFOpenError(FileError(u"Cannot open file", path, ErrnoMessage(error)));
    }
    return file;
}

TFilePtr CreateOutputFile(const std::u16string& path)
{
#ifdef _WIN32
    TFilePtr file(OpenFile(path, L"wb", _SH_DENYWR));
#else
    TFilePtr file(OpenFile(path, "wb"));
#endif
    if (!file) ThrowCreateError(path, errno);
    return file;
}

std::int64_t SizeOfOpenFile(std::FILE* file)
{
#ifdef _WIN32
    const __int64 position = _ftelli64(file);
    if (position < 0 || _fseeki64(file, 0, SEEK_END) != 0) return -1;
    const __int64 size = _ftelli64(file);
    if (_fseeki64(file, position, SEEK_SET) != 0) return -1;
#else
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0) return -1;
#endif
    return size;
}

bool SeekOpenFile(std::FILE* file, std::uint64_t offset)
{
#ifdef _WIN32
    return offset <= INT64_MAX && _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
#else
    return offset <= static_cast<std::uint64_t>(LONG_MAX) && std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
#endif
}

bool ReadOpenFileAt(std::FILE* file, std::uint64_t offset, void* target, std::size_t size)
{
    return SeekOpenFile(file, offset) && std::fread(target, 1, size, file) == size;
}

void ThrowCreateError(const std::u16string& path, int error)
{
    throw EFCreateError(FileError(u"Cannot create file", path, ErrnoMessage(error)));
}

}  // namespace tapistro::imaging
