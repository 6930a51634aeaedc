// The keyboard commands of the main window, decided from the key and the held modifiers.
#pragma once

#include "app/WindowCommands.h"

namespace tapistro {

enum class TKeyPlace {
    Window,  // the window itself, its check boxes, the minutes box, the placement box
    List,    // the picture list
};

struct TKeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Esc hides to the tray and F1 opens help, whatever modifiers are held; F4 quits only
// with Alt alone; in the list, Delete removes the selected pictures whatever modifiers
// are held and A selects every row only with Ctrl alone.
TWindowCommand CommandOfKey(unsigned virtualKey, TKeyModifiers modifiers, TKeyPlace place);

}  // namespace tapistro
