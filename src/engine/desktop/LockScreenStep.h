// The lock screen follows the desktop: after a change, the primary monitor's picture is
// drawn for the lock screen and shown there too (Windows only).
#pragma once

#ifdef _WIN32

#include <cstdint>
#include <string>

#include "win/LockScreen.h"

namespace tapistro {

// How long a drawing waits for the lock screen at most; the desktop is set before.
inline constexpr std::uint32_t kLockScreenWaitMilliseconds = 5000;

// What a drawing needs to put the primary monitor's picture on the lock screen as well.
struct TLockScreenJob {
    TLockScreen* lockScreen = nullptr;  // null: the lock screen is left as it is
    std::u16string dataFolder;
    std::uint32_t width = 0;  // the primary monitor's, in physical pixels
    std::uint32_t height = 0;
    bool keepSubject = false;  // the cut where the picture's subject is, as on the desktop
};

// The two files of the data folder the lock screen is set from (which: 0 or 1). The system
// keeps a picture by its file, so a change never sets the file it set last: it writes the
// one that is not there, and the other, which it set before, goes once the new one is set.
std::u16string LockScreenPicturePath(const std::u16string& dataFolder, int which);

// After the desktop was set, on the drawing's thread: the picture rendered as Fill at the
// primary monitor's size into the free file, and the lock screen set to it. A failure
// (a picture that cannot be read, a file that cannot be written, a lock screen that refuses
// it or takes too long) passes in silence, and the lock screen keeps what it shows.
void ShowOnLockScreen(const TLockScreenJob& job, const std::u16string& picturePath) noexcept;

}  // namespace tapistro

#endif
