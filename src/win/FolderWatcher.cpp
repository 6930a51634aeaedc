#include "win/FolderWatcher.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "storage/TextConv.h"
#include "win/NoDriveErrorBoxes.h"
#include "win/Win32Handles.h"

namespace tapistro {

namespace {

// A thread waits for its stop and one change handle per folder.
constexpr std::size_t kFoldersPerThread = MAXIMUM_WAIT_OBJECTS - 1;

bool IsSet(HANDLE handle)
{
    return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
}

DWORD Until(ULONGLONG at)
{
    if (at == 0) return INFINITE;
    const ULONGLONG now = GetTickCount64();
    return now >= at ? 0 : static_cast<DWORD>(at - now);
}

struct TWatch {
    std::size_t place = 0;  // in the list watched
    std::wstring folder;
    bool subtree = false;
    TOwnedChangeNotification change;  // none while the folder is not there
};

}  // namespace

bool IsFolderNow(const std::wstring& folder)
{
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// What the watcher and its threads share: a thread may outlive the watcher while a folder
// does not answer, so it holds this, never the watcher.
struct TFolderWatcher::TShared {
    TShared(TChanged changed, TFolderTimes times, TFolderProbe probe)
        : changed(std::move(changed)), times(times), probe(std::move(probe))
    {
    }

    // Tells the places unless stopped; false once stopped.
    bool Tell(const std::vector<std::size_t>& places)
    {
        const std::lock_guard calling(callMutex);
        if (stopped) return false;
        changed(places);
        return true;
    }
    void FirstWatchesMade()
    {
        if (--starting == 0) SetEvent(watching.Get());
    }

    const TChanged changed;
    const TFolderTimes times;
    const TFolderProbe probe;
    TOwnedKernelHandle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    TOwnedKernelHandle watching{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<std::size_t> starting = 0;  // threads still making their first watches
    std::atomic<bool> stopped = false;
    std::mutex callMutex;  // held by a call: Stop waits for it
};

namespace {

// A thread's folders, and the news it has not told yet.
class TGroup {
public:
    TGroup(std::shared_ptr<TFolderWatcher::TShared> shared, std::vector<TWatch> watches)
        : shared_(std::move(shared)), watches_(std::move(watches))
    {
    }

    void Run()
    {
        const TNoDriveErrorBoxes quiet;
        for (TWatch& watch : watches_)
            if (!Start(watch)) RetryLater();
        shared_->FirstWatchesMade();
        std::vector<HANDLE> handles;
        while (!shared_->stopped) {
            // A folder that keeps changing never lets the wait run out: the times are looked
            // at on every turn.
            if (Until(retryAt_) == 0) LookForMissing();
            if (!pending_.empty() && Until(quietAt_) == 0 && !shared_->Tell(std::exchange(pending_, {}))) return;
            handles.assign(1, shared_->stop.Get());
            for (const TWatch& watch : watches_)
                if (watch.change) handles.push_back(watch.change.Get());
            const DWORD timeout = std::min(Until(retryAt_), pending_.empty() ? INFINITE : Until(quietAt_));
            const DWORD woken =
                WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, timeout);
            if (woken == WAIT_TIMEOUT) continue;
            if (woken <= WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + handles.size()) return;  // stopped, or failed
            NoteChanges();
        }
    }

private:
    // A picture added or deleted comes and goes by name; a folder moved in or out changes
    // a folder name.
    bool Start(TWatch& watch) const
    {
        watch.change.Reset(
            shared_->probe(watch.folder)
                ? FindFirstChangeNotificationW(watch.folder.c_str(), watch.subtree,
                                               FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)
                : INVALID_HANDLE_VALUE);
        return static_cast<bool>(watch.change);
    }
    void RetryLater()
    {
        if (retryAt_ == 0) retryAt_ = GetTickCount64() + shared_->times.retryMilliseconds;
    }
    // Each change begins the quiet spell anew.
    void Note(std::size_t place)
    {
        if (std::find(pending_.begin(), pending_.end(), place) == pending_.end()) pending_.push_back(place);
        quietAt_ = GetTickCount64() + shared_->times.quietMilliseconds;
    }

    // Every folder whose handle is set is noted, not only the one the wait named: the wait
    // names the first, and a busy folder listed first would keep the others waiting. A
    // folder gone is a change; it is watched again at once if it is back already.
    void NoteChanges()
    {
        for (TWatch& watch : watches_) {
            if (!watch.change || !IsSet(watch.change.Get())) continue;
            if (!shared_->probe(watch.folder) || !FindNextChangeNotification(watch.change.Get())) {
                watch.change.Reset();
                if (!Start(watch)) RetryLater();
            }
            Note(watch.place);
        }
    }

    void LookForMissing()
    {
        retryAt_ = 0;
        for (TWatch& watch : watches_) {
            if (watch.change) continue;
            if (Start(watch))
                Note(watch.place);
            else
                RetryLater();
        }
    }

    std::shared_ptr<TFolderWatcher::TShared> shared_;
    std::vector<TWatch> watches_;
    ULONGLONG retryAt_ = 0;  // when the folders not there are looked for again; 0: all are there
    std::vector<std::size_t> pending_;
    ULONGLONG quietAt_ = 0;
};

}  // namespace

// A thread that cannot be started leaves its folders unwatched, as one that is not there
// until the next watcher.
TFolderWatcher::TFolderWatcher(std::vector<TWatchedPath> folders, TChanged changed, TFolderTimes times,
                               TFolderProbe probe)
    : folders_(std::move(folders)), shared_(std::make_shared<TShared>(std::move(changed), times, std::move(probe)))
{
    const std::size_t groups = (folders_.size() + kFoldersPerThread - 1) / kFoldersPerThread;
    shared_->starting = groups;
    if (groups == 0) SetEvent(shared_->watching.Get());
    for (std::size_t first = 0; first < folders_.size(); first += kFoldersPerThread) {
        std::vector<TWatch> watches;
        for (std::size_t place = first; place < std::min(folders_.size(), first + kFoldersPerThread); ++place)
            watches.push_back({place, ToWide(folders_[place].folder), folders_[place].subtree, {}});
        try {
            std::thread([group = TGroup(shared_, std::move(watches))]() mutable { group.Run(); }).detach();
        } catch (const std::system_error&) {
            shared_->FirstWatchesMade();
        }
    }
}

TFolderWatcher::~TFolderWatcher()
{
    Stop();
}

void TFolderWatcher::Stop() noexcept
{
    shared_->stopped = true;
    SetEvent(shared_->stop.Get());
    const std::lock_guard noCall(shared_->callMutex);
}

bool TFolderWatcher::WaitUntilWatching(DWORD milliseconds) const
{
    return WaitForSingleObject(shared_->watching.Get(), milliseconds) == WAIT_OBJECT_0;
}

}  // namespace tapistro
