// The preview of the list's focused row, decoded for the engine on a thread of its own so
// that moving through the list never waits for a picture. The newest request wins: a request made while another
// waits replaces it, and a decode overtaken by a newer request is never handed over.
// The last previews are kept, so going back to a row shows it without a decode. The thread
// runs only while a request waits or decodes: a program that shows no preview (hidden in the
// tray) keeps none (under Wine each thread holds about 1 MB of private memory).
#pragma once

#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/threads/LatestWorker.h"
#include "imaging/Picture.h"

namespace tapistro {

// What the engine hands the window for its newest request: the picture, or why there is none.
struct TPreviewResult {
    std::uint64_t number = 0;
    std::u16string path;
    TPictureStatus status = TPictureStatus::Damaged;
    std::unique_ptr<TBitmap> picture;  // with TPictureStatus::Ok; the taker's own, not shared with the cache
    std::exception_ptr error;          // the decode threw (the file cannot be opened)
};

class TPreviewLoader {
public:
    // Decodes `path` stretched to the box, as DecodePreview does (tests hold it).
    using TDecode = std::function<TPictureStatus(const std::u16string& path, std::uint32_t width, std::uint32_t height,
                                                 TBitmap& preview)>;
    // Called on the loader's thread when the newest request's result is ready: pass the
    // number to the engine's thread (the window's), which takes the result with TakeResult.
    using TReady = std::function<void(std::uint64_t number)>;
    static constexpr std::size_t kCachedPreviews = 8;

    // Starts no thread yet; the worker's thread is made by `startThread`.
    TPreviewLoader(TDecode decode, TReady ready, TStartThread startThread = StartSystemThread);
    // Stops the thread and waits for it (and for a decode in progress): no call comes after this.
    ~TPreviewLoader();
    TPreviewLoader(const TPreviewLoader&) = delete;
    TPreviewLoader& operator=(const TPreviewLoader&) = delete;

    // Asks for the preview of `path` in a box of width x height pixels; returns the
    // request's number (growing from 1). Whatever was asked before is overtaken. Starts the
    // thread when none runs; it ends once no request waits.
    std::uint64_t Request(std::u16string path, std::uint32_t width, std::uint32_t height);
    // Overtakes every request made so far without asking for anything new.
    void Cancel();
    // The result of request `number`, once ready, if no newer request was made since;
    // each result is taken once.
    std::optional<TPreviewResult> TakeResult(std::uint64_t number);

private:
    struct Job {
        std::uint64_t number = 0;
        std::u16string path;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    // A cached preview is the same only for the same file as it is now, in the same box.
    struct CacheKey {
        std::u16string path;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        FILETIME lastWrite{};
        std::uint64_t size = 0;
        bool operator==(const CacheKey& other) const noexcept;
    };
    struct CacheEntry {
        CacheKey key;
        TBitmap picture;
    };

    TPreviewResult Load(const Job& job);
    // A copy of the kept preview, or nothing.
    std::unique_ptr<TBitmap> Cached(const CacheKey& key);
    void Remember(CacheKey key, const TBitmap& picture);
    void Deliver(TPreviewResult result);

    TDecode decode_;
    TReady ready_;

    std::mutex mutex_;  // guards the members below, not the decode
    std::uint64_t newest_ = 0;
    std::optional<TPreviewResult> readyResult_;

    // The worker's own (it does one job at a time); most recently used first, at most
    // kCachedPreviews.
    std::list<CacheEntry> cache_;

    // Decodes the newest request; last, so that it ends before what its jobs use.
    TLatestWorker worker_;
};

}  // namespace tapistro
