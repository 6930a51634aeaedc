#include "storage/FileIO.h"

#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

#include <atomic>
#include <memory>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include "storage/FileHelpers.h"
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tapistro {
namespace {

#ifdef _WIN32

// A lock that readers share and a writer holds alone, on the system's slim reader/writer
// lock: the std::shared_mutex of mingw-w64's thread library deadlocks now and then when
// readers and a writer meet (msys2/MINGW-packages#3319), and the files here are read and
// replaced on several threads at once.
class TSharedLock {
public:
    void lock() noexcept { AcquireSRWLockExclusive(&lock_); }
    void unlock() noexcept { ReleaseSRWLockExclusive(&lock_); }
    void lock_shared() noexcept { AcquireSRWLockShared(&lock_); }
    void unlock_shared() noexcept { ReleaseSRWLockShared(&lock_); }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
};

// The system refuses to replace a file that is open, even for reading: settings.ini is read
// off the window's thread while that thread writes it. Reads and looks at a file share the
// lock, a replacement waits for them; a read of even a big list's file takes milliseconds.
TSharedLock& FileSwapMutex()
{
    static TSharedLock swapping;
    return swapping;
}

class TFileHandle {
public:
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    ~TFileHandle()
    {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

#else

std::filesystem::path NativePath(std::u16string_view path)
{
    const std::string utf8 = Utf16ToUtf8(path);
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

#endif

// A probe replaced while a thread still runs it (held by a test's sleeping share) lives
// until that call ends.
std::shared_ptr<const TFileOpenProbe>& OpenProbe()
{
    static std::shared_ptr<const TFileOpenProbe> probe;
    return probe;
}

void Probe(std::u16string_view path)
{
    if (const std::shared_ptr<const TFileOpenProbe> probe = std::atomic_load(&OpenProbe()); probe && *probe)
        (*probe)(path);
}

}  // namespace

void UseFileOpenProbe(TFileOpenProbe probe)
{
    std::atomic_store(&OpenProbe(), std::make_shared<const TFileOpenProbe>(std::move(probe)));
}

#ifdef _WIN32

bool IsExistingFile(std::u16string_view path)
{
    return HasFile(path);
}

std::string ReadFileBytes(std::u16string_view path)
{
    const std::shared_lock noReplacing(FileSwapMutex());
    Probe(path);
    const TFileHandle file(CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw EFOpenError(FileError(u"Cannot open file", path, SystemMessage(GetLastError())));
    // Read in parts as big as the file (settings.ini with a big list is many megabytes), until
    // a read gives nothing: a file that grows meanwhile is read to its end.
    LARGE_INTEGER size{};
    const std::size_t part = GetFileSizeEx(file.Get(), &size)
                                 ? std::clamp<std::size_t>(static_cast<std::size_t>(size.QuadPart) + 1, 65536, 1u << 26)
                                 : 65536;
    // The buffer grows only when the file has: a string that grows doubles its room, and
    // with a big list that is many megabytes held for nothing.
    std::string bytes(part, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(used + part);
        DWORD got = 0;
        if (!ReadFile(file.Get(), bytes.data() + used, static_cast<DWORD>(bytes.size() - used), &got, nullptr)) {
            throw EFOpenError(FileError(u"Cannot open file", path, SystemMessage(GetLastError())));
        }
        used += got;
        if (got == 0) {
            bytes.resize(used);
            return bytes;
        }
    }
}

std::optional<TFileStamp> FileStampOf(std::u16string_view path)
{
    const std::shared_lock noReplacing(FileSwapMutex());
    return ForeignFileStampOf(path);
}

// A picture on a share that sleeps would hold the lock for many seconds, and with it every
// replacement of the program's own files (settings.ini, on the window's thread).
std::optional<TFileStamp> ForeignFileStampOf(std::u16string_view path)
{
    Probe(path);
    const TFileHandle file(CreateFileW(ToWide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.Valid() || !GetFileInformationByHandle(file.Get(), &information)) return std::nullopt;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    const auto joined = [](DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; };
    TFileStamp stamp;
    stamp.id = joined(information.nFileIndexHigh, information.nFileIndexLow) ^
               (std::uint64_t{information.dwVolumeSerialNumber} << 48);
    stamp.size = joined(information.nFileSizeHigh, information.nFileSizeLow);
    stamp.written = static_cast<std::int64_t>(
        joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime));
    return stamp;
}

// Errors name `named`: the file the caller knows, not a temporary one.
void WriteFileFrom(std::u16string_view path, const TBytesWriter& write, bool flush, std::u16string_view named)
{
    const TFileHandle file(
        CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) throw EFCreateError(FileError(u"Cannot create file", named, SystemMessage(GetLastError())));
    write([&](std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
            DWORD written = 0;
            if (!WriteFile(file.Get(), bytes.data() + done, part, &written, nullptr) || written == 0) {
                throw EFCreateError(FileError(u"Cannot create file", named, SystemMessage(GetLastError())));
            }
            done += written;
        }
    });
    if (flush && !FlushFileBuffers(file.Get()))
        throw EFCreateError(FileError(u"Cannot create file", named, SystemMessage(GetLastError())));
}

// A read-only target is refused explicitly where it must stay the user's: MoveFileExW
// replaces one where the system lets the caller write anything, as under Wine for the
// administrator.
void MoveFileOver(std::u16string_view source, std::u16string_view target, TReadOnlyTarget readOnly)
{
    const std::wstring wideTarget = ToWide(target);
    if (readOnly == TReadOnlyTarget::Refuse) {
        const DWORD attributes = GetFileAttributesW(wideTarget.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
            throw EFCreateError(FileError(u"Cannot create file", target, SystemMessage(ERROR_ACCESS_DENIED)));
    } else {
        // Hidden and system are cleared too, so the new file does not inherit a surprise.
        SetFileAttributesW(wideTarget.c_str(), FILE_ATTRIBUTE_ARCHIVE);
    }
    const std::lock_guard noReading(FileSwapMutex());
    if (!MoveFileExW(ToWide(source).c_str(), wideTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw EFCreateError(FileError(u"Cannot create file", target, SystemMessage(GetLastError())));
}

void RemoveFileQuietly(std::u16string_view path)
{
    DeleteFileW(ToWide(path).c_str());
}

#else

bool IsExistingFile(std::u16string_view path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(NativePath(path), error);
}

std::optional<TFileStamp> FileStampOf(std::u16string_view path)
{
    Probe(path);
    struct stat status {};
    if (path.empty() || ::stat(NativePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    TFileStamp stamp;
    stamp.id = static_cast<std::uint64_t>(status.st_ino) ^ (static_cast<std::uint64_t>(status.st_dev) << 48);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.written = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

std::optional<TFileStamp> ForeignFileStampOf(std::u16string_view path)
{
    return FileStampOf(path);
}

std::string ReadFileBytes(std::u16string_view path)
{
    Probe(path);
    const TFilePtr file(std::fopen(NativePath(path).c_str(), "rb"));
    if (!file) throw EFOpenError(FileError(u"Cannot open file", path, ErrnoMessage(errno)));
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    if (std::ferror(file.get())) throw EFOpenError(FileError(u"Cannot open file", path, ErrnoMessage(errno)));
    return bytes;
}

// Errors name `named`: the file the caller knows, not a temporary one.
void WriteFileFrom(std::u16string_view path, const TBytesWriter& write, bool flush, std::u16string_view named)
{
    TFilePtr file(std::fopen(NativePath(path).c_str(), "wb"));
    if (!file) throw EFCreateError(FileError(u"Cannot create file", named, ErrnoMessage(errno)));
    bool written = true;
    write([&](std::string_view bytes) {
        written = written && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    });
    if (flush) written = written && std::fflush(file.get()) == 0 && fsync(fileno(file.get())) == 0;
    const int error = errno;
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed)
        throw EFCreateError(FileError(u"Cannot create file", named, ErrnoMessage(written ? errno : error)));
}

// Like Windows, a file that no one may write is refused when asked.
void MoveFileOver(std::u16string_view source, std::u16string_view target, TReadOnlyTarget readOnly)
{
    const std::filesystem::path to = NativePath(target);
    std::error_code error;
    const auto status = std::filesystem::status(to, error);
    constexpr auto anyWrite = std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                              std::filesystem::perms::others_write;
    if (readOnly == TReadOnlyTarget::Refuse && !error &&
        (status.permissions() & anyWrite) == std::filesystem::perms::none)
        throw EFCreateError(FileError(u"Cannot create file", target, ErrnoMessage(EACCES)));
    std::filesystem::rename(NativePath(source), to, error);
    if (error) throw EFCreateError(FileError(u"Cannot create file", target, ErrnoMessage(error.value())));
}

void RemoveFileQuietly(std::u16string_view path)
{
    std::error_code ignored;
    std::filesystem::remove(NativePath(path), ignored);
}

#endif

void WriteFileBytes(std::u16string_view path, std::string_view bytes)
{
    WriteFileFrom(
        path, [bytes](const auto& put) { put(bytes); }, false, path);
}

std::optional<TFileStamp> ReplaceFileBytes(std::u16string_view path, std::string_view bytes)
{
    return ReplaceFileWith(path, [bytes](const auto& put) { put(bytes); });
}

std::optional<TFileStamp> ReplaceFileWith(std::u16string_view path, const TBytesWriter& write)
{
    return ReplaceFileWithIf(path, write, [] { return true; }).stamp;
}

TReplacement ReplaceFileWithIf(std::u16string_view path, const TBytesWriter& write, const TBeforeReplace& stillReplace)
{
    const std::u16string temporary = std::u16string(path) + u".new";
    try {
        WriteFileFrom(temporary, write, true, path);
        // The move keeps the file, its size and its time of last write.
        const std::optional<TFileStamp> stamp = FileStampOf(temporary);
        if (!stillReplace()) {
            RemoveFileQuietly(temporary);
            return {};
        }
        MoveFileOver(temporary, path, TReadOnlyTarget::Refuse);
        return {true, stamp};
    } catch (...) {
        RemoveFileQuietly(temporary);
        throw;
    }
}

}  // namespace tapistro
