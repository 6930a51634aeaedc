// A folder watched for files and folders that come, go or are renamed, on a thread of its
// own. The thread only calls back; what a change means is the caller's to find out.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "win/Win32Handles.h"

namespace tapistro {

class TFolderWatch {
public:
    // Called on the watch's thread: pass the news to the thread that acts on it.
    using TChanged = std::function<void()>;
    static constexpr DWORD kRetryMilliseconds = 5000;

    // Watches `folder` (and everything below it, with `subtree`; Wine 8 reports only the
    // folder's own entries even then, so there a change deeper down waits for one in the
    // folder or for the next start). A folder that is not
    // there, or whose drive is not, is looked for again every `retryMilliseconds`; when
    // it comes back, and when a watched one goes away, that is a change too. No error box
    // of the system ("no disk in drive") is shown for it.
    TFolderWatch(std::u16string folder, bool subtree, TChanged changed, DWORD retryMilliseconds = kRetryMilliseconds);
    // Stops the thread and waits for it: no call comes after this.
    ~TFolderWatch();
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;

    const std::u16string& Folder() const noexcept { return folder_; }
    bool Subtree() const noexcept { return subtree_; }

private:
    // A change handle for the folder, or INVALID_HANDLE_VALUE while it is not there.
    HANDLE StartWatching() const;
    void Run(HANDLE change);
    // Waits for changes while the folder is there; true when told to stop.
    bool WatchWhileThere(HANDLE change);

    std::u16string folder_;
    bool subtree_;
    TChanged changed_;
    DWORD retryMilliseconds_;
    OwnedKernelHandle stop_;
    std::thread thread_;
};

}  // namespace tapistro
