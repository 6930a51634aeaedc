// Whole-file reads and writes on wide paths, for the portable code.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tapistro {

// True when the path names a file (not a folder).
bool IsExistingFile(std::u16string_view path);

// The whole file; raises EFOpenError "Cannot open file "<path>". <reason>". The file is
// opened for reading, letting others read but not write; a replacement by this program
// (MoveFileOver) waits for the read, as the system would refuse it.
std::string ReadFileBytes(std::u16string_view path);

// What tells one version of a file from the next without reading it: the file itself (a
// replacement is a new file), its size and the time of its last write.
struct TFileStamp {
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    std::int64_t written = 0;
    bool operator==(const TFileStamp&) const = default;
};
// Nothing when there is no file, or it cannot be looked at. For the program's own files:
// a replacement by this program waits for the look.
std::optional<TFileStamp> FileStampOf(std::u16string_view path);
// The same for a file this program never replaces (a picture): nothing waits for the look,
// so a network share that does not answer holds only the caller.
std::optional<TFileStamp> ForeignFileStampOf(std::u16string_view path);

// Called with the path before every open of a file here, on the opening thread (tests: a
// share that does not answer); empty: none.
using TFileOpenProbe = std::function<void(std::u16string_view path)>;
void UseFileOpenProbe(TFileOpenProbe probe);

// Creates or truncates the file and writes the bytes; raises EFCreateError
// "Cannot create file "<path>". <reason>".
void WriteFileBytes(std::u16string_view path, std::string_view bytes);

// Replaces the file's contents in one step: the bytes go to "<path>.new" beside it, are
// flushed to the disk, and that file then takes the old one's place. A failure at any
// point (a full disk, a write cut short, a read-only file) leaves the old file whole and
// raises EFCreateError naming the path; the temporary file is removed. Gives the new file's
// stamp (nothing when it could not be looked at).
std::optional<TFileStamp> ReplaceFileBytes(std::u16string_view path, std::string_view bytes);

// Makes a file's bytes part after part, handing each to `put`.
using TBytesWriter = std::function<void(const std::function<void(std::string_view part)>& put)>;
// The same replacement, with the bytes made as they are written: a file of many megabytes
// is never whole in memory (under Wine, fresh memory that size costs more than writing it).
std::optional<TFileStamp> ReplaceFileWith(std::u16string_view path, const TBytesWriter& write);

// Asked once the new file is written and flushed, right before it takes the old one's place:
// false keeps the old file as it is and removes the new one.
using TBeforeReplace = std::function<bool()>;
struct TReplacement {
    bool replaced = false;
    std::optional<TFileStamp> stamp;  // of the new file, when it replaced the old one
};
// The same replacement, made only if `stillReplace` agrees at the last moment.
TReplacement ReplaceFileWithIf(std::u16string_view path, const TBytesWriter& write, const TBeforeReplace& stillReplace);

// Whether a read-only target file may be replaced: the user's own files (settings.ini)
// are refused, the program's own (wallpaper.bmp) are replaced.
enum class TReadOnlyTarget { Refuse, Replace };

// Moves source over target in one step, written through to the disk; raises
// EFCreateError naming the target. With Replace, a target that is read-only, hidden or a
// system file is replaced as a plain one.
void MoveFileOver(std::u16string_view source, std::u16string_view target, TReadOnlyTarget readOnly);

// Removes a file, ignoring every failure (for temporary files).
void RemoveFileQuietly(std::u16string_view path);

}  // namespace tapistro
