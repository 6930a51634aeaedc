// Folders watched for files and folders that come, go or are renamed. Everything that
// touches a folder (whether it is there, its change handle, the look for one that is not
// there) runs on the watcher's own threads, never on its owner's: a network share that does
// not answer holds a look for 20 to 60 s. A thread waits for up to 63 folders; a burst of
// changes is told once it has been quiet for a while. The watcher only calls back; what a
// change means is the caller's to find out.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tapistro {

struct TWatchedPath {
    std::u16string folder;
    // Everything below the folder too. Wine 8 reports only the folder's own entries even
    // then, so there a change deeper down waits for one in the folder or for the next start.
    bool subtree = false;
};

// Whether the folder is there now. The watcher asks it on its threads before it watches a
// folder and when one signals; tests put a share that does not answer here.
using TFolderProbe = std::function<bool(const std::wstring& folder)>;
bool IsFolderNow(const std::wstring& folder);

struct TFolderTimes {
    // A folder that is not there, or whose drive is not, is looked for again this often;
    // when it comes back, and when a watched one goes away, that is a change too.
    DWORD retryMilliseconds = 5000;
    DWORD quietMilliseconds = 1000;
};

class TFolderWatcher final {
public:
    // Called on a thread of the watcher's with the places (in the list watched) of the
    // folders that changed, once their burst of changes has been quiet for `quiet`. It runs
    // while its owner may be going: it should only hand the news on (a TUiPost).
    using TChanged = std::function<void(const std::vector<std::size_t>& places)>;

    // Returns at once: the threads make the watches. No error box of the system ("no disk
    // in drive") is shown for a folder.
    TFolderWatcher(std::vector<TWatchedPath> folders, TChanged changed, TFolderTimes times = {},
                   TFolderProbe probe = IsFolderNow);
    // Stop, and returns at once: a thread held by a folder that does not answer ends when
    // it answers, and calls nothing.
    ~TFolderWatcher();
    TFolderWatcher(const TFolderWatcher&) = delete;
    TFolderWatcher& operator=(const TFolderWatcher&) = delete;

    // No call begins after this; one under way has ended when it returns.
    void Stop() noexcept;
    // Waits up to `milliseconds` until every folder that was there has its first watch
    // (tests: a change made before is not seen).
    bool WaitUntilWatching(DWORD milliseconds) const;

    const std::vector<TWatchedPath>& Folders() const noexcept { return folders_; }

    // What the watcher's threads share with it (FolderWatcher.cpp).
    struct TShared;

private:
    std::vector<TWatchedPath> folders_;
    std::shared_ptr<TShared> shared_;
};

}  // namespace tapistro
