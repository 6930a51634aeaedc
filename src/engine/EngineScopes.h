// Scopes the engine's operations hold while they run (Windows only, engine sources only).
#pragma once

#ifdef _WIN32

#include "engine/WallpaperEngine.h"

namespace tapistro {

// Gives the change timer back the state it had when the scope began, or a chosen one, on
// every way out, errors included. A timer that runs again counts a whole interval anew.
class TWallpaperEngine::TTimerRestore {
public:
    explicit TTimerRestore(TWallpaperEngine& engine) : engine_(engine), restoreOn_(engine.timerOn_) {}
    TTimerRestore(TWallpaperEngine& engine, bool restoreOn) : engine_(engine), restoreOn_(restoreOn) {}
    ~TTimerRestore() { engine_.SetTimerRunning(restoreOn_, engine_.clock_.Now()); }
    TTimerRestore(const TTimerRestore&) = delete;
    TTimerRestore& operator=(const TTimerRestore&) = delete;

    bool RestoresOn() const noexcept { return restoreOn_; }

private:
    TWallpaperEngine& engine_;
    bool restoreOn_;
};

// Marks the change the timer brings, for as long as it runs.
class TTimerChangeScope {
public:
    explicit TTimerChangeScope(bool& changing) : changing_(changing) { changing_ = true; }
    ~TTimerChangeScope() { changing_ = false; }
    TTimerChangeScope(const TTimerChangeScope&) = delete;
    TTimerChangeScope& operator=(const TTimerChangeScope&) = delete;

private:
    bool& changing_;
};

}  // namespace tapistro

#endif
