// Scopes the engine's operations hold while they run (Windows only, engine sources only).
#pragma once

#ifdef _WIN32

#include "engine/WallpaperEngine.h"

namespace tapistro {

// Gives the change timer back the state it had when the scope began, or a chosen one,
// on every way out, errors included. A timer that runs again counts anew.
class TWallpaperEngine::TTimerRestore {
public:
    explicit TTimerRestore(TWallpaperEngine& engine) : engine_(engine), restoreOn_(engine.timerOn_) {}
    TTimerRestore(TWallpaperEngine& engine, bool restoreOn) : engine_(engine), restoreOn_(restoreOn) {}
    ~TTimerRestore() { engine_.SetTimerRunning(restoreOn_); }
    TTimerRestore(const TTimerRestore&) = delete;
    TTimerRestore& operator=(const TTimerRestore&) = delete;

private:
    TWallpaperEngine& engine_;
    bool restoreOn_;
};

}  // namespace tapistro

#endif
