#pragma once

// What the main window needs from the four secondary windows (information,
// About, exit advert, feedback). The windows themselves live in src/windows;
// the entry point creates them after the main window and hands the main window
// one object implementing this interface. Every call shows its window modally
// (owned by the main window, which takes no input meanwhile) and returns once
// the window has been closed.
//
// The main window decides *whether* an exit window is shown (it reads
// "ShowAdvert" and "ShowFeedback" of settings.ini itself); ShowAdvert and
// ShowFeedback just show the window, which stores its own "don't show again"
// choice when it closes.

#include "i18n/Catalogue.h"

namespace tapistro {

class TSecondaryWindows {
public:
    virtual ~TSecondaryWindows() = default;

    // The information window with the message's title and text from the language file.
    virtual void ShowInfo(TInfoMessage message) = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowAdvert() = 0;
    virtual void ShowFeedback() = 0;

protected:
    TSecondaryWindows() = default;
    TSecondaryWindows(const TSecondaryWindows&) = default;
    TSecondaryWindows& operator=(const TSecondaryWindows&) = default;
};

}  // namespace tapistro
