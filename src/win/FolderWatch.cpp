#include "win/FolderWatch.h"

#include "storage/TextConv.h"
#include "win/NoDriveErrorBoxes.h"

namespace tapistro {

namespace {

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

// The first watch is set before the constructor returns: a change made right after it is
// not missed.
TFolderWatch::TFolderWatch(std::u16string folder, bool subtree, TChanged changed, DWORD retryMilliseconds)
    : folder_(std::move(folder)), subtree_(subtree), changed_(std::move(changed)),
      retryMilliseconds_(retryMilliseconds), stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
    const HANDLE first = StartWatching();
    thread_ = std::thread([this, first] { Run(first); });
}

TFolderWatch::~TFolderWatch()
{
    SetEvent(stop_.Get());
    thread_.join();
}

// A picture added or deleted comes and goes by name; a folder moved in or out changes a
// folder name. A drive without its disk shows no box of the system.
HANDLE TFolderWatch::StartWatching() const
{
    const TNoDriveErrorBoxes quiet;
    const std::wstring folder = ToWide(folder_);
    return IsFolder(folder) ? FindFirstChangeNotificationW(folder.c_str(), subtree_,
                                                           FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME)
                            : INVALID_HANDLE_VALUE;
}

void TFolderWatch::Run(HANDLE change)
{
    bool wasThere = change != INVALID_HANDLE_VALUE;
    for (;;) {
        if (change == INVALID_HANDLE_VALUE) {
            wasThere = false;
            if (WaitForSingleObject(stop_.Get(), retryMilliseconds_) != WAIT_TIMEOUT) return;
            change = StartWatching();
            continue;
        }
        if (!wasThere) changed_();
        wasThere = true;
        const bool stopped = WatchWhileThere(change);
        FindCloseChangeNotification(change);
        if (stopped) return;
        changed_();
        change = StartWatching();
    }
}

bool TFolderWatch::WatchWhileThere(HANDLE change)
{
    const std::wstring folder = ToWide(folder_);
    const HANDLE handles[] = {stop_.Get(), change};
    for (;;) {
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return true;
        if (!IsFolder(folder) || !FindNextChangeNotification(change)) return false;
        changed_();
    }
}

}  // namespace tapistro
