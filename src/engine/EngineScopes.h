// Scopes the engine's operations hold while they run (Windows only, engine sources only).
#pragma once

#ifdef _WIN32

#include "engine/WallpaperEngine.h"

namespace tapistro {

// Gives the change timer back the state it had when the scope began, or a chosen one,
// on every way out, errors included.
class TWallpaperEngine::TTimerRestore {
public:
    explicit TTimerRestore(EngineHost& host) : host_(host), restoreOn_(host.ChangeTimerEnabled()) {}
    TTimerRestore(EngineHost& host, bool restoreOn) : host_(host), restoreOn_(restoreOn) {}
    ~TTimerRestore() { host_.SetChangeTimerEnabled(restoreOn_); }
    TTimerRestore(const TTimerRestore&) = delete;
    TTimerRestore& operator=(const TTimerRestore&) = delete;

private:
    EngineHost& host_;
    bool restoreOn_;
};

// Sets FLoading for one scope and clears it afterwards.
class TLoadingScope {
public:
    explicit TLoadingScope(bool& loading) : loading_(loading) { loading_ = true; }
    ~TLoadingScope() { loading_ = false; }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

private:
    bool& loading_;
};

}  // namespace tapistro

#endif
