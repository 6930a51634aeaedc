#include "engine/settings/SettingsStore.h"

#include <atomic>
#include <utility>

#include "storage/FileIO.h"
#include "storage/NumberText.h"
#include "storage/StorageErrors.h"

namespace tapistro {

std::unique_lock<std::mutex> TSettingsStore::LockCache() const
{
    return cache_ ? std::unique_lock<std::mutex>(cache_->mutex_) : std::unique_lock<std::mutex>();
}

namespace {

// The document written over the file in one step; "Unable to write to <path>" when the
// system refuses.
std::optional<TFileStamp> WriteDocument(const std::u16string& path, const TIniDocument& document)
{
    try {
        return ReplaceFileWith(path, [&document](const auto& put) { document.WriteBytes(put); });
    } catch (const EFCreateError&) {
        throw EIniFileWException(u"Unable to write to " + path);
    }
}

// The document over the file, unless the file is no longer the one of stamp `madeOn` when the
// new one is ready to replace it.
TReplacement ReplaceIfUnchanged(const std::u16string& path, const TIniDocument& document,
                                const std::optional<TFileStamp>& madeOn, const std::function<void()>& beforeReplace)
{
    try {
        return ReplaceFileWithIf(
            path, [&document](const auto& put) { document.WriteBytes(put); },
            [&] {
                if (beforeReplace) beforeReplace();
                return FileStampOf(path) == madeOn;
            });
    } catch (const EFCreateError&) {
        throw EIniFileWException(u"Unable to write to " + path);
    }
}

}  // namespace

// With the cache locked.
bool TSettingsStore::KeptIsCurrent() const
{
    return cache_->document_ && (cache_->Behind() || (cache_->stamp_ && cache_->stamp_ == FileStampOf(path_)));
}

std::shared_ptr<const TIniDocument> TSettingsStore::Read() const
{
    const std::unique_lock<std::mutex> lock = LockCache();
    if (cache_ && KeptIsCurrent()) return cache_->document_;
    std::optional<TFileStamp> stamp;
    auto settings = std::make_shared<TIniDocument>(TakeCurrent(stamp));
    Keep(stamp, settings);
    return settings;
}

std::shared_ptr<const TIniDocument> TSettingsStore::KeptDocument() const
{
    if (!cache_) return nullptr;
    const std::unique_lock<std::mutex> lock = LockCache();
    return KeptIsCurrent() ? cache_->document_ : nullptr;
}

// The stamp is taken before the read: a write meanwhile makes the stamp out of date, never
// the document. The kept document is moved out unless a reader still holds it. One that
// is ahead of the file is copied, and stays queued: should the change fail, what waits is
// still written.
TIniDocument TSettingsStore::TakeCurrent(std::optional<TFileStamp>& stamp) const
{
    if (cache_ && cache_->Behind() && cache_->document_) {
        stamp.reset();
        return *cache_->document_;
    }
    stamp = FileStampOf(path_);
    if (cache_) {
        const std::shared_ptr<TIniDocument> kept = std::exchange(cache_->document_, nullptr);
        if (std::exchange(cache_->stamp_, std::nullopt) == stamp && stamp && kept) {
            if (kept.use_count() != 1) return *kept;
            // A reader on another thread may have let it go just now: its reads come first.
            std::atomic_thread_fence(std::memory_order_acquire);
            return std::move(*kept);
        }
    }
    if (!stamp) return {};
    return TIniDocument::FromBytes(ReadFileBytes(path_));
}

void TSettingsStore::Keep(const std::optional<TFileStamp>& stamp, std::shared_ptr<TIniDocument> document) const
{
    if (!cache_ || !stamp) return;
    cache_->document_ = std::move(document);
    cache_->stamp_ = stamp;
}

void TSettingsStore::Update(const std::function<void(TIniDocument&)>& edit) const
{
    std::unique_lock<std::mutex> lock = LockCache();
    std::optional<TFileStamp> stamp;
    TIniDocument settings;
    try {
        settings = TakeCurrent(stamp);
    } catch (const EFOpenError&) {
        throw EIniFileWException(u"Unable to write to " + path_);
    }
    // A change written behind may have to be made again on a file changed meanwhile.
    const bool mayGoBehind = cache_ && cache_->behindFrom_;
    TIniNames edited;
    if (mayGoBehind) settings.RecordEdits(&edited);
    edit(settings);
    settings.RecordEdits(nullptr);
    if (mayGoBehind && (cache_->Behind() || settings.HeldBytes() >= *cache_->behindFrom_)) {
        cache_->Queue(path_, std::move(settings), stamp, std::move(edited));
        lock.unlock();
        cache_->StartWriter();
        return;
    }
    const std::optional<TFileStamp> written = WriteDocument(path_, settings);
    // Kept only while the file is still the one written: another writer may have come
    // between.
    if (cache_ && written && FileStampOf(path_) == written)
        Keep(written, std::make_shared<TIniDocument>(std::move(settings)));
}

void TSettingsStore::Flush() const
{
    if (cache_) cache_->Flush();
}

void TSettingsStore::RaiseWriteFailure() const
{
    if (cache_) cache_->RaiseWriteFailure();
}

// The writer writes what is queued before it ends.
TSettingsCache::~TSettingsCache()
{
    writer_.Wait();
}

void TSettingsCache::WriteBehind(std::size_t fromBytes, std::function<void()> failed)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    behindFrom_ = fromBytes;
    failed_ = std::move(failed);
}

void TSettingsCache::BeforeEachWrite(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    beforeWrite_ = std::move(hook);
}

void TSettingsCache::BeforeEachReplace(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    beforeReplace_ = std::move(hook);
}

void TSettingsCache::Flush()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !Behind(); });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TSettingsCache::RaiseWriteFailure()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Called with the cache locked. A change made while others wait was made on their
// document: it adds its names to theirs, on their base.
void TSettingsCache::Queue(const std::u16string& path, TIniDocument document, const std::optional<TFileStamp>& base,
                           TIniNames edited)
{
    if (Behind()) {
        pending_.Add(edited);
    } else {
        pending_ = std::move(edited);
        base_ = base;
    }
    document_ = std::make_shared<TIniDocument>(std::move(document));
    stamp_.reset();
    queued_ = document_;
    queuedPath_ = path;
}

// Each write takes what is queued then, so a write handed over while one waits is the same.
void TSettingsCache::StartWriter()
{
    writer_.Hand([this] { WriteQueued(); });
}

// The newest document each time: the changes queued during a write go in the next one.
void TSettingsCache::WriteQueued()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (queued_) {
        const std::shared_ptr<const TIniDocument> document = std::exchange(queued_, nullptr);
        const std::u16string path = queuedPath_;
        // The names go with the write; those of changes made during it gather anew.
        TIniNames names = std::exchange(pending_, {});
        const std::optional<TFileStamp> base = base_;
        const std::function<void()> beforeWrite = beforeWrite_;
        const std::function<void()> beforeReplace = beforeReplace_;
        writing_ = true;
        lock.unlock();
        TWritten written;
        std::exception_ptr failed;
        try {
            if (beforeWrite) beforeWrite();
            written = WritePending(path, *document, names, base, beforeReplace);
        } catch (const EIniFileWException&) {
            failed = std::current_exception();
        } catch (...) {
            failed = std::make_exception_ptr(EIniFileWException(u"Unable to write to " + path));
        }
        lock.lock();
        if (failed) {
            failure_ = failed;
            queued_.reset();
            document_.reset();
            stamp_.reset();
            pending_ = {};
            // Told before a Flush returns.
            if (failed_) {
                lock.unlock();
                failed_();
                lock.lock();
            }
        } else {
            Settle(path, document, std::move(written), std::move(names));
        }
        writing_ = false;
        changed_.notify_all();
    }
}

// The waiting changes on the file: as they are while the file is still the one they were
// made on, else made again, by their keys' names, on the file as it is now. The file is
// looked at again once the new one is on the disk, right before it takes the old one's
// place: with a big file the write takes long, and a hand edit saved meanwhile has the
// changes made again on it. The stamp is taken before the read, as a read of the settings
// takes it.
TSettingsCache::TWritten TSettingsCache::WritePending(const std::u16string& path, const TIniDocument& pending,
                                                      const TIniNames& names, const std::optional<TFileStamp>& base,
                                                      const std::function<void()>& beforeReplace)
{
    // A file that changes at every try (another program rewriting it without end) is left to
    // that program: the write fails as one the system refuses.
    constexpr int kTries = 8;
    std::optional<TFileStamp> madeOn = base;
    std::shared_ptr<TIniDocument> remade;
    for (int tries = 0; tries < kTries; ++tries) {
        const std::optional<TFileStamp> now = FileStampOf(path);
        if (now != madeOn) {
            remade =
                std::make_shared<TIniDocument>(now ? TIniDocument::FromBytes(ReadFileBytes(path)) : TIniDocument());
            remade->TakeKeysFrom(pending, names);
            madeOn = now;
        }
        const TIniDocument& document = remade ? *remade : pending;
        const TReplacement replacement = ReplaceIfUnchanged(path, document, madeOn, beforeReplace);
        if (replacement.replaced) return {replacement.stamp, std::move(remade)};
    }
    throw EIniFileWException(u"Unable to write to " + path);
}

// Called with the cache locked. With nothing newer, the document written is kept, the
// file's as long as its stamp is the one written. Newer changes were made on `document`:
// the file written is their base when it was `document`. When it was made anew, their
// base stays the file it replaced, so that their write makes them again on the file, with
// these names too (a replacement is a new file, whose stamp is never the old one's).
void TSettingsCache::Settle(const std::u16string& path, const std::shared_ptr<const TIniDocument>& document,
                            TWritten written, TIniNames names)
{
    if (!queued_ && document_ == document) {
        if (written.remade) document_ = std::move(written.remade);
        if (written.stamp && FileStampOf(path) == written.stamp) stamp_ = written.stamp;
    } else if (written.remade) {
        names.Add(pending_);
        pending_ = std::move(names);
    } else {
        base_ = written.stamp;
    }
}

void TSettingsStore::WriteText(std::u16string_view section, std::u16string_view key, std::u16string_view value) const
{
    Update([&](TIniDocument& settings) { settings.SetValue(section, key, value); });
}

void TSettingsStore::WriteNumber(std::u16string_view section, std::u16string_view key, std::int32_t value) const
{
    WriteText(section, key, FormatNumber(value));
}

void TSettingsStore::WriteFlag(std::u16string_view section, std::u16string_view key, bool value) const
{
    WriteText(section, key, value ? u"1" : u"0");
}

void TSettingsStore::SeedIfMissing() const
{
    if (!IsExistingFile(path_)) ReplaceFileBytes(path_, SettingsSeedBytes());
}

std::u16string ReadText(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadText(settings, key.section, key.name, key.missing);
}

std::int32_t ReadNumber(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadNumber(settings, key.section, key.name, ParseNumberValue(key.missing).value_or(0));
}

bool ReadFlag(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadNumber(settings, key) != 0;
}

std::u16string ReadText(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::u16string_view defaultText)
{
    return settings.Value(section, key).value_or(std::u16string(defaultText));
}

std::int32_t ReadNumber(const TIniDocument& settings, std::u16string_view section, std::u16string_view key,
                        std::int32_t defaultValue)
{
    const std::optional<std::u16string> text = settings.Value(section, key);
    return text ? ParseNumberValue(*text).value_or(defaultValue) : defaultValue;
}

bool ReadFlag(const TIniDocument& settings, std::u16string_view section, std::u16string_view key, bool defaultValue)
{
    return ReadNumber(settings, section, key, defaultValue ? 1 : 0) != 0;
}

}  // namespace tapistro
