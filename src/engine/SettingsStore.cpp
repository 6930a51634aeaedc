#include "engine/SettingsStore.h"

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
    const std::unique_lock<std::mutex> lock = LockCache();
    std::optional<TFileStamp> stamp;
    TIniDocument settings;
    try {
        settings = TakeCurrent(stamp);
    } catch (const EFOpenError&) {
        throw EIniFileWException(u"Unable to write to " + path_);
    }
    edit(settings);
    if (cache_ && cache_->behindFrom_ && (cache_->Behind() || settings.HeldBytes() >= *cache_->behindFrom_)) {
        cache_->Queue(path_, std::move(settings));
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

void TSettingsCache::WriteBehind(std::size_t fromBytes, std::function<void()> failed)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    behindFrom_ = fromBytes;
    failed_ = std::move(failed);
}

// The writer is awaited without the cache: its write takes the cache when it is done.
void TSettingsCache::Flush()
{
    writer_.Wait();
    RaiseWriteFailure();
}

void TSettingsCache::RaiseWriteFailure()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Called with the cache locked. The write is of the newest document: changes queued during
// a write go in the next one.
void TSettingsCache::Queue(const std::u16string& path, TIniDocument document)
{
    document_ = std::make_shared<TIniDocument>(std::move(document));
    stamp_.reset();
    writer_.Hand(
        [this, path, document = std::shared_ptr<const TIniDocument>(document_)] { WriteKept(path, document); });
}

void TSettingsCache::WriteKept(const std::u16string& path, const std::shared_ptr<const TIniDocument>& document)
{
    std::optional<TFileStamp> written;
    std::exception_ptr failed;
    try {
        written = WriteDocument(path, *document);
    } catch (const EIniFileWException&) {
        failed = std::current_exception();
    } catch (...) {
        failed = std::make_exception_ptr(EIniFileWException(u"Unable to write to " + path));
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (!failed) {
        if (!writer_.Waiting() && document_ == document && written && FileStampOf(path) == written) stamp_ = written;
        return;
    }
    failure_ = failed;
    writer_.Drop();
    document_.reset();
    stamp_.reset();
    // Told before a Flush returns: the writer counts this write as running until then.
    lock.unlock();
    if (failed_) failed_();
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
    return ReadText(settings, key.Section, key.Name, key.Missing);
}

std::int32_t ReadNumber(const TIniDocument& settings, const TSettingKey& key)
{
    return ReadNumber(settings, key.Section, key.Name, ParseNumberValue(key.Missing).value_or(0));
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
