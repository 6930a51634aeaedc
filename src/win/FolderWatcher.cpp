#include "win/FolderWatcher.h"

#include <algorithm>

#include "storage/TextConv.h"
#include "win/NoDriveErrorBoxes.h"

namespace tapistro {

namespace {

// A thread waits for its stop and one change handle per folder.
constexpr std::size_t kFoldersPerThread = MAXIMUM_WAIT_OBJECTS - 1;

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsSet(HANDLE handle)
{
    return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
}

struct TWatch {
    std::wstring folder;
    bool subtree = false;
    TOwnedChangeNotification change;  // none while the folder is not there

    // A picture added or deleted comes and goes by name; a folder moved in or out changes
    // a folder name. A drive without its disk shows no box of the system.
    bool Start()
    {
        const TNoDriveErrorBoxes quiet;
        change.Reset(IsFolder(folder)
                         ? FindFirstChangeNotificationW(folder.c_str(), subtree,
                                                        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)
                         : INVALID_HANDLE_VALUE);
        return There();
    }
    bool There() const { return static_cast<bool>(change); }
};

}  // namespace

struct TFolderWatcher::TGroup {
    std::size_t first = 0;  // the place of its first folder in the list watched
    std::vector<TWatch> watches;
    ULONGLONG retryAt = 0;  // when the folders not there are looked for again; 0: all are there

    void RetryLater(DWORD retryMilliseconds)
    {
        if (retryAt == 0) retryAt = GetTickCount64() + retryMilliseconds;
    }
    DWORD TimeToRetry() const
    {
        if (retryAt == 0) return INFINITE;
        const ULONGLONG now = GetTickCount64();
        return now >= retryAt ? 0 : static_cast<DWORD>(retryAt - now);
    }
};

// The first watches are set before the constructor returns: a change made right after it
// is not missed.
TFolderWatcher::TFolderWatcher(std::vector<TWatchedPath> folders, TChanged changed, DWORD retryMilliseconds)
    : folders_(std::move(folders)), changed_(std::move(changed)), retryMilliseconds_(retryMilliseconds),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    for (std::size_t first = 0; first < folders_.size(); first += kFoldersPerThread) {
        auto group = std::make_unique<TGroup>();
        group->first = first;
        const std::size_t end = std::min(folders_.size(), first + kFoldersPerThread);
        for (std::size_t place = first; place < end; ++place) {
            TWatch& watch = group->watches.emplace_back();
            watch.folder = ToWide(folders_[place].folder);
            watch.subtree = folders_[place].subtree;
            if (!watch.Start()) group->RetryLater(retryMilliseconds_);
        }
        groups_.push_back(std::move(group));
    }
    try {
        for (const std::unique_ptr<TGroup>& group : groups_)
            threads_.emplace_back([this, watched = group.get()] { Run(*watched); });
    } catch (...) {
        Stop();
        for (std::thread& thread : threads_)
            thread.join();
        throw;
    }
}

TFolderWatcher::~TFolderWatcher()
{
    Stop();
    for (std::thread& thread : threads_)
        thread.join();
}

void TFolderWatcher::Stop() noexcept
{
    SetEvent(stop_.Get());
}

bool TFolderWatcher::Stopped() const
{
    return IsSet(stop_.Get());
}

void TFolderWatcher::Run(TGroup& group)
{
    std::vector<HANDLE> handles;
    for (;;) {
        // A folder that keeps changing never lets the wait run out: the time is looked at
        // on every turn.
        if (group.TimeToRetry() == 0 && !LookForMissing(group)) return;
        handles.assign(1, stop_.Get());
        for (const TWatch& watch : group.watches)
            if (watch.There()) handles.push_back(watch.change.Get());
        const DWORD woken =
            WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, group.TimeToRetry());
        if (woken == WAIT_TIMEOUT) continue;
        if (woken <= WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + handles.size()) return;  // stopped, or failed
        if (!TellChanges(group)) return;
    }
}

// Every folder whose handle is set is told, not only the one the wait named: the wait
// names the first, and a busy folder listed first would keep the others waiting.
bool TFolderWatcher::TellChanges(TGroup& group)
{
    for (std::size_t index = 0; index < group.watches.size(); ++index) {
        TWatch& watch = group.watches[index];
        if (!watch.There() || !IsSet(watch.change.Get())) continue;
        if (Stopped()) return false;
        // A folder gone is a change; it is watched again at once if it is back already.
        if (!IsFolder(watch.folder) || !FindNextChangeNotification(watch.change.Get())) {
            watch.change.Reset();
            if (!watch.Start()) group.RetryLater(retryMilliseconds_);
        }
        changed_(group.first + index);
    }
    return true;
}

bool TFolderWatcher::LookForMissing(TGroup& group)
{
    group.retryAt = 0;
    for (std::size_t index = 0; index < group.watches.size(); ++index) {
        TWatch& watch = group.watches[index];
        if (watch.There()) continue;
        if (!watch.Start()) {
            group.RetryLater(retryMilliseconds_);
            continue;
        }
        if (Stopped()) return false;
        changed_(group.first + index);
    }
    return true;
}

}  // namespace tapistro
