// The options the user sets in the main window, as the engine keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/Placement.h"

namespace tapistro {

struct TEngineOptions {
    TPlacement placement = TPlacement::Automatic;
    bool random = false;
    // With Fill and Fit, each monitor shows a picture of its own.
    bool picturePerMonitor = false;
    // Each change shows the primary monitor's picture on the lock screen too, where the
    // system lets a program set it (TWallpaperEngine::LockScreenAvailable).
    bool lockScreen = false;
    // With Fill, Fit and Span, each monitor takes the next picture of its own shape
    // (portrait, landscape or near square); Span matches the whole desktop's shape.
    bool matchShapes = false;
    // With Fill and Span, the cut keeps the part of the picture where its subject is,
    // rather than its centre.
    bool keepSubject = false;
    // The timer box, and the minutes box's number (engine/SettingsFile.h: its text): 1 to
    // 720 runs the timer at that many minutes, 0 (a text that is no valid number) stops it.
    // The minutes box is usable while the timer box is ticked.
    bool changeOnTimer = false;
    std::int32_t minutes = 0;
    // The start-up boxes: the change box is usable only while the run box is ticked, and
    // shows unticked otherwise (its stored value is kept).
    bool runOnStartup = false;
    bool changeOnStartup = false;
    // "Pause changes": the timer's changes wait until it is unticked.
    bool paused = false;
    // The timer's changes wait on battery saver too (always while a full-screen program
    // runs or presentation mode is on).
    bool waitOnBatterySaver = true;
    // The hotkeys' texts from [Hotkeys], in the order of kHotkeySettings (engine/HotkeyText.h);
    // a missing key gives its default, an empty value switches the hotkey off.
    std::vector<std::u16string> hotkeys;
};

// Which option the listener is told of. A setter that changes two (unticking the run box
// unticks the change box; the timer box sets the minutes) tells both; the load at start
// tells All.
enum class TEngineOption {
    All,
    Placement,
    Random,
    PicturePerMonitor,
    LockScreen,
    MatchShapes,
    KeepSubject,
    ChangeOnTimer,
    Minutes,
    RunOnStartup,
    ChangeOnStartup,
    Paused
};

}  // namespace tapistro
