#include "engine/work/PreviewLoader.h"

#include <utility>

#include "storage/TextConv.h"

namespace tapistro {

namespace {

// The file's last write time and size, or nothing when it cannot be asked (then the
// preview is decoded and not kept: the decode reports what is wrong with the file).
bool FileStamp(const std::u16string& path, FILETIME& lastWrite, std::uint64_t& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data)) return false;
    lastWrite = data.ftLastWriteTime;
    size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return true;
}

}  // namespace

bool TPreviewLoader::CacheKey::operator==(const CacheKey& other) const noexcept
{
    return path == other.path && width == other.width && height == other.height &&
           CompareFileTime(&lastWrite, &other.lastWrite) == 0 && size == other.size;
}

TPreviewLoader::TPreviewLoader(TDecode decode, TReady ready, TStartThread startThread)
    : decode_(std::move(decode)), ready_(std::move(ready)), worker_(std::move(startThread))
{
}

// A decode in progress ends first; the request waiting is never begun.
TPreviewLoader::~TPreviewLoader()
{
    worker_.Drop();
    worker_.Wait();
}

// The job waiting is replaced, never begun.
std::uint64_t TPreviewLoader::Request(std::u16string path, std::uint32_t width, std::uint32_t height)
{
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(mutex_);
        number = ++newest_;
        readyResult_.reset();
    }
    worker_.Hand([this, job = Job{number, std::move(path), width, height}] { Deliver(Load(job)); });
    return number;
}

void TPreviewLoader::Cancel()
{
    worker_.Drop();
    const std::lock_guard lock(mutex_);
    ++newest_;
    readyResult_.reset();
}

std::optional<TPreviewResult> TPreviewLoader::TakeResult(std::uint64_t number)
{
    const std::lock_guard lock(mutex_);
    if (number != newest_ || !readyResult_ || readyResult_->number != number) return std::nullopt;
    std::optional<TPreviewResult> result = std::move(readyResult_);
    readyResult_.reset();
    return result;
}

TPreviewResult TPreviewLoader::Load(const Job& job)
{
    TPreviewResult result;
    result.number = job.number;
    result.path = job.path;
    CacheKey key{job.path, job.width, job.height};
    const bool stamped = FileStamp(job.path, key.lastWrite, key.size);
    if (stamped) result.picture = Cached(key);
    if (result.picture) {
        result.status = TPictureStatus::Ok;
        return result;
    }
    try {
        auto picture = std::make_unique<TBitmap>();
        result.status = decode_(job.path, job.width, job.height, *picture);
        if (result.status == TPictureStatus::Ok) result.picture = std::move(picture);
    } catch (...) {
        result.error = std::current_exception();
    }
    // Kept even when a newer request overtook it meanwhile: the user may come back to it.
    if (stamped && result.picture) Remember(std::move(key), *result.picture);
    return result;
}

std::unique_ptr<TBitmap> TPreviewLoader::Cached(const CacheKey& key)
{
    for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
        if (entry->key == key) {
            cache_.splice(cache_.begin(), cache_, entry);
            return std::make_unique<TBitmap>(cache_.front().picture);
        }
    }
    return nullptr;
}

void TPreviewLoader::Remember(CacheKey key, const TBitmap& picture)
{
    cache_.push_front(CacheEntry{std::move(key), picture});
    if (cache_.size() > kCachedPreviews) cache_.pop_back();
}

// The result, with pixels of its own, stays here until the engine takes it; the engine hears
// only the request's number. So a function never run on the window's thread (the window was
// destroyed first) leaves nothing behind: what the loader holds goes with it. An overtaken result is dropped
// at once.
void TPreviewLoader::Deliver(TPreviewResult result)
{
    const std::uint64_t number = result.number;
    {
        const std::lock_guard lock(mutex_);
        if (number != newest_) return;
        readyResult_ = std::move(result);
    }
    ready_(number);
}

}  // namespace tapistro
