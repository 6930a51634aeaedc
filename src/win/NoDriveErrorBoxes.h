// While it lasts, a drive without its disk ("no disk in drive") or a gone network share
// fails quietly on the calling thread instead of showing the system's box. Header-only, as
// Win32Handles.h.
#pragma once

#include <windows.h>

namespace tapistro {

class TNoDriveErrorBoxes {
public:
    TNoDriveErrorBoxes() noexcept { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
    ~TNoDriveErrorBoxes() { SetThreadErrorMode(previous_, nullptr); }
    TNoDriveErrorBoxes(const TNoDriveErrorBoxes&) = delete;
    TNoDriveErrorBoxes& operator=(const TNoDriveErrorBoxes&) = delete;

private:
    DWORD previous_ = 0;
};

}  // namespace tapistro
