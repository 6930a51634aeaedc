// The heavy half of applying a picture: decoding it, writing wallpaper.bmp and telling the
// system. A job holds copies of all it needs, so it runs on any thread while the engine goes
// on with the window; the engine plans the job and takes the result back (Windows only).
#pragma once

#ifdef _WIN32

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/desktop/Desktop.h"
#include "engine/desktop/LockScreenStep.h"
#include "engine/model/PictureShape.h"
#include "engine/model/Placement.h"
#include "engine/desktop/WallpaperSystem.h"
#include "imaging/DesktopCanvas.h"

namespace tapistro {

struct TPictureRef {
    std::int32_t id = 0;
    std::u16string path;
    // Of TDrawJob::more, when pictures are matched: the monitor's shape it was chosen for.
    TPictureShape chosenFor = TPictureShape::Unknown;
};

struct TDrawJob {
    std::u16string wallpaperPath;
    TPlacement placement = TPlacement::Automatic;  // as chosen: Automatic is resolved here
    TScreenSize screen;                            // the primary screen, for Automatic
    // Fill, Fit and Span: every monitor (the primary first) and the desktop's colour.
    std::vector<TMonitorArea> monitors;
    std::uint32_t background = 0;
    // How the drawn monitors reach the desktop, and whether Windows' own slideshow runs,
    // used on the drawing's thread; null: the running system's.
    TWallpaperSystem* wallpaperSystem = nullptr;
    bool picturePerMonitor = false;
    // Fill and Span cut where the picture's subject is rather than at its centre.
    bool keepSubject = false;
    // The picture each monitor should show, the primary's first; a monitor beyond the list
    // shows the next of `more`.
    std::vector<TPictureRef> wanted;
    // The change order's next pictures, for the monitors after the primary whose wanted
    // picture is missing or damaged.
    std::vector<TPictureRef> more;
    // "Match pictures to monitors": the shape each monitor's picture should have, in the
    // order of `monitors`; a monitor takes the first of `more` chosen for its shape, while
    // one is left. Empty: pictures are not matched.
    std::vector<TPictureShape> monitorShapes;
    // Once the desktop is set, the primary's picture goes to the lock screen too.
    TLockScreenJob lockScreen;
};

struct TDrawResult {
    // The placement the desktop shows now; nothing when the primary's picture could not be
    // decoded, and then wallpaper.bmp and the desktop are as they were.
    std::optional<TPlacement> placement;
    std::vector<std::int32_t> shown;      // the pictures on the monitors, the primary's first
    std::vector<std::int32_t> moreTried;  // the pictures of `more` that were tried, in order
    std::exception_ptr error;             // a failure to open or write, raised where the result is taken
    // Asked once the desktop was set; only a change that set it asks.
    TSystemSlideshow systemSlideshow = TSystemSlideshow::Unknown;
};

// Writes wallpaper.bmp for the job (replaced only by a complete new one) and sets the
// desktop to it; Fill, Fit and Span give each monitor its own file where the system takes
// them (ShowDrawnDesktop). Then asks whether Windows' own slideshow runs, and sets the lock
// screen when the job asks. Never throws: a failure comes back in the result (the lock
// screen's and the slideshow's never do).
TDrawResult DrawWallpaper(const TDrawJob& job);

}  // namespace tapistro

#endif
