// What the user, the timer or the system asks of the wallpaper: each one an operation of the
// engine that may draw the desktop.
#pragma once

#include <cstdint>

namespace tapistro {

struct TApplyRequest {
    enum class Kind {
        Apply,          // the picture of `id` (a double-click)
        Change,         // the next picture ("Change wallpaper now", the tray, a hotkey)
        ChangeAtStart,  // "/c": a change, unless this run has put a picture on the desktop already
        Previous,       // back through the history
        TimerTick,      // the change timer's tick
        Resumed,        // the computer woke from sleep
        Redraw,         // the monitors changed: the same pictures drawn for the new layout
    };
    Kind kind = Kind::Change;
    std::int32_t id = 0;  // Apply only

    bool operator==(const TApplyRequest& other) const { return kind == other.kind && id == other.id; }
};

}  // namespace tapistro
