// The one way the window applies pictures: the change-now button, the tray, "/c", the
// hotkeys, the timer, a double-click and the redraw after a display change all post their
// request here. One picture is drawn at a time, off the window's thread; a request made
// meanwhile waits and runs once after it, in the order they came (Windows only).
#pragma once

#ifdef _WIN32

#include <deque>

#include "engine/ApplyRequest.h"
#include "engine/WallpaperDraw.h"

namespace tapistro {

class TWallpaperEngine;

// Runs DrawWallpaper for a job elsewhere, and hands the result to TApplyQueue::DrawFinished
// on the engine's thread when it is done.
class TDrawRunner {
public:
    virtual ~TDrawRunner() = default;
    virtual void Start(TDrawJob job) = 0;
};

class TApplyQueue {
public:
    TApplyQueue(TWallpaperEngine& engine, TDrawRunner& runner) : engine_(engine), runner_(runner) {}
    TApplyQueue(const TApplyQueue&) = delete;
    TApplyQueue& operator=(const TApplyQueue&) = delete;

    // Begins the request now when nothing is being drawn, else after the requests before it.
    // While held, an unattended request (a tick, a wake, a redraw) of a kind that waits
    // already is merged with it; the user's requests are not.
    void Post(const TApplyRequest& request);
    // The runner's result. A failure is raised once the next requests have begun.
    void DrawFinished(TDrawResult result);
    // A picture is being drawn.
    bool Busy() const noexcept { return drawing_; }
    std::size_t Waiting() const noexcept { return waiting_.size(); }
    // Forgets the requests that wait (the program ends).
    void DropWaiting() noexcept { waiting_.clear(); }
    // Lets requests wait without beginning until Release: the window holds them until its
    // list is there, so an early tick, hotkey or "/c" is not lost on an empty list.
    void Hold() noexcept { held_ = true; }
    void Release();

private:
    bool MergesWithWaiting(const TApplyRequest& request) const;
    // Begins the waiting requests in order until one needs a drawing; raises the first
    // failure once it has gone as far as it can.
    void BeginWaiting();
    void Draw(TDrawJob job);

    TWallpaperEngine& engine_;
    TDrawRunner& runner_;
    std::deque<TApplyRequest> waiting_;
    bool drawing_ = false;
    bool held_ = false;
};

}  // namespace tapistro

#endif
