// Folders watched for files and folders that come, go or are renamed, all on one thread
// (one more for every 63 folders past the first 63: a thread waits for at most 64 handles,
// one of them its stop). No folder, no thread. The thread only calls back; what a change
// means is the caller's to find out.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "win/Win32Handles.h"

namespace tapistro {

struct TWatchedPath {
    std::u16string folder;
    // Everything below the folder too. Wine 8 reports only the folder's own entries even
    // then, so there a change deeper down waits for one in the folder or for the next start.
    bool subtree = false;
};

class TFolderWatcher {
public:
    // Called on a watcher's thread with the folder's place in the list watched: pass the
    // news to the thread that acts on it.
    using TChanged = std::function<void(std::size_t place)>;
    static constexpr DWORD kRetryMilliseconds = 5000;

    // A folder that is not there, or whose drive is not, is looked for again every
    // `retryMilliseconds`; when it comes back, and when a watched one goes away, that is a
    // change too. No error box of the system ("no disk in drive") is shown for it.
    TFolderWatcher(std::vector<TWatchedPath> folders, TChanged changed, DWORD retryMilliseconds = kRetryMilliseconds);
    // Stops the threads and waits for them: no call comes after this.
    ~TFolderWatcher();
    TFolderWatcher(const TFolderWatcher&) = delete;
    TFolderWatcher& operator=(const TFolderWatcher&) = delete;

    // Asks the threads to end without waiting for them: no call begins after this, even for
    // a change already seen.
    void Stop() noexcept;

    const std::vector<TWatchedPath>& Folders() const noexcept { return folders_; }

private:
    struct TGroup;
    void Run(TGroup& group);
    bool Stopped() const;
    // Tells the changes of the group's folders whose handles are set; false once stopped.
    bool TellChanges(TGroup& group);
    // Watches the group's folders that have come back, and tells each; false once stopped.
    bool LookForMissing(TGroup& group);

    std::vector<TWatchedPath> folders_;
    TChanged changed_;
    DWORD retryMilliseconds_;
    TOwnedKernelHandle stop_;
    std::vector<std::unique_ptr<TGroup>> groups_;
    std::vector<std::thread> threads_;
};

}  // namespace tapistro
