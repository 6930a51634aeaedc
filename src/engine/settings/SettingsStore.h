// settings.ini as the program reads and writes it. Every write takes the file as it is
// on the disk at that moment, changes only its own keys and replaces the file in one
// step, so a crash or a full disk never leaves half a file, and a hand edit made while
// the program runs is kept. A read-only file is refused like any write the system
// refuses: "Unable to write to <path>".
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/threads/LatestWorker.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileIO.h"
#include "storage/IniDocument.h"
#include "storage/IniNames.h"

namespace tapistro {

// settings.ini as this program last read or wrote it, kept with the file's stamp then:
// while the stamp is the same, the file is not read and parsed again (with a big list it
// is many megabytes). Any other writer, a hand edit too, changes the stamp.
//
// With writes behind (WriteBehind), a change that leaves the document at least that big
// is not written by the call that made it but right after, on a thread of the cache:
// with a big library the file's write (flushed to the disk, then put in place) takes
// longer than the window may wait. Until it is on the disk the kept document is the
// settings: reads answer from it, the next change edits it, and changes made meanwhile
// are written together. The file may change meanwhile too (a hand edit): the writer
// compares its stamp with that of the file the waiting changes were made on, and if it
// changed, makes them again on the file as it is then, by the names of the keys they set,
// added or removed, and writes that; the kept document becomes it. A write that fails is
// told by `failed`, on the writer's thread; what it held is dropped, the next read takes
// the file as it is on the disk, and RaiseWriteFailure or Flush raise the failure once
// ("Unable to write to <path>").
class TSettingsCache {
public:
    // The writer's thread is made by `startThread`.
    explicit TSettingsCache(TStartThread startThread = StartSystemThread) : writer_(std::move(startThread)) {}
    // Writes what waits first: nothing the program changed is lost at its end.
    ~TSettingsCache();
    TSettingsCache(const TSettingsCache&) = delete;
    TSettingsCache& operator=(const TSettingsCache&) = delete;

    void WriteBehind(std::size_t fromBytes, std::function<void()> failed);
    // Runs on the writer's thread before each write behind looks at the file: a test lands
    // another writer's change, or a change of the program, at that moment.
    void BeforeEachWrite(std::function<void()> hook);
    // Runs on the writer's thread once each write behind has its new file on the disk, right
    // before that file would replace settings.ini: a test lands another writer's change there.
    void BeforeEachReplace(std::function<void()> hook);
    // Waits until every change is on the disk, then raises a failure not raised yet.
    void Flush();
    void RaiseWriteFailure();

private:
    friend class TSettingsStore;
    // The kept document is ahead of the file: a write of it waits or runs.
    bool Behind() const noexcept { return queued_ || writing_; }
    // `base`: the file's stamp when the document was taken from it (unless it was ahead);
    // `edited`: the keys the change set, added or removed.
    void Queue(const std::u16string& path, TIniDocument document, const std::optional<TFileStamp>& base,
               TIniNames edited);
    // With the cache not locked: without a thread, the caller writes.
    void StartWriter();
    void WriteQueued();
    // What a write behind left: the file's stamp, and the document written when the
    // changes were made again on a changed file.
    struct TWritten {
        std::optional<TFileStamp> stamp;
        std::shared_ptr<TIniDocument> remade;
    };
    static TWritten WritePending(const std::u16string& path, const TIniDocument& pending, const TIniNames& names,
                                 const std::optional<TFileStamp>& base, const std::function<void()>& beforeReplace);
    // After a write: what is kept, and what the waiting changes were made on.
    void Settle(const std::u16string& path, const std::shared_ptr<const TIniDocument>& document, TWritten written,
                TIniNames names);

    std::mutex mutex_;  // guards everything below; held by the store's calls
    std::condition_variable changed_;
    std::optional<TFileStamp> stamp_;  // nothing while no document is kept, or while it is ahead
    std::shared_ptr<TIniDocument> document_;
    std::optional<std::size_t> behindFrom_;
    std::function<void()> failed_;
    std::u16string queuedPath_;
    std::shared_ptr<const TIniDocument> queued_;  // the next document to write
    // The keys the changes not yet written set, added or removed, and the stamp of the file
    // they were made on (nothing: there was none).
    TIniNames pending_;
    std::optional<TFileStamp> base_;
    std::function<void()> beforeWrite_;
    std::function<void()> beforeReplace_;
    bool writing_ = false;
    std::exception_ptr failure_;  // of a write behind, not raised yet
    // Writes what is queued, while something is; last, so that it ends before what it uses.
    TLatestWorker writer_;
};

class TSettingsStore {
public:
    // With a cache, which must outlive the store.
    explicit TSettingsStore(std::u16string path, TSettingsCache* cache = nullptr)
        : path_(std::move(path)), cache_(cache)
    {
    }

    const std::u16string& Path() const noexcept { return path_; }

    // The file as it is now; a missing file reads as an empty one. With a cache, the kept
    // document itself: a later write does not change what the caller holds.
    std::shared_ptr<const TIniDocument> Read() const;

    // Changes the file as it is now with `edit` and writes it back in one step. The edit
    // runs with the cache locked: it must not use the store.
    void Update(const std::function<void(TIniDocument&)>& edit) const;
    void WriteText(std::u16string_view section, std::u16string_view key, std::u16string_view value) const;
    void WriteNumber(std::u16string_view section, std::u16string_view key, std::int32_t value) const;
    void WriteFlag(std::u16string_view section, std::u16string_view key, bool value) const;
    void Write(const TSettingKey& key, std::u16string_view value) const { WriteText(key.section, key.name, value); }
    void WriteNumber(const TSettingKey& key, std::int32_t value) const { WriteNumber(key.section, key.name, value); }
    void WriteFlag(const TSettingKey& key, bool value) const { WriteFlag(key.section, key.name, value); }

    // Writes the seed when there is no file yet (the first start).
    void SeedIfMissing() const;

    // With writes behind (TSettingsCache): waits for them and raises a failure, or raises a
    // failure without waiting. Nothing without a cache.
    void Flush() const;
    void RaiseWriteFailure() const;
    // The kept document when it is the settings now, without looking at the disk beyond the
    // stamp: for a reader on another thread, which then need not read the file again.
    std::shared_ptr<const TIniDocument> KeptDocument() const;

private:
    // The settings as they are now, with the file's stamp: the kept document, taken out of
    // the cache, while it is still the file's or ahead of it. The cache is locked.
    TIniDocument TakeCurrent(std::optional<TFileStamp>& stamp) const;
    std::unique_lock<std::mutex> LockCache() const;
    // The kept document is the settings now: ahead of the file, or the file's as it is.
    bool KeptIsCurrent() const;
    void Keep(const std::optional<TFileStamp>& stamp, std::shared_ptr<TIniDocument> document) const;

    std::u16string path_;
    TSettingsCache* cache_;
};

// Typed reads with defaults, as the program's settings are read: numbers in decimal or
// hex with leading blanks and a sign, "0" false and any other number true.
std::u16string ReadText(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::u16string_view defaultText);
std::int32_t ReadNumber(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::int32_t defaultValue);
bool ReadFlag(const TIniDocument& settings, std::u16string_view section, std::u16string_view key, bool defaultValue);
// The same for a key of the table, with the table's value for a missing key.
std::u16string ReadText(const TIniDocument& settings, const TSettingKey& key);
std::int32_t ReadNumber(const TIniDocument& settings, const TSettingKey& key);
bool ReadFlag(const TIniDocument& settings, const TSettingKey& key);

}  // namespace tapistro
