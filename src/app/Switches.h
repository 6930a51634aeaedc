// The command-line switches "/m" (start hidden in the tray) and "/c" (change the
// wallpaper when the main window becomes active).
#pragma once

#include <string_view>

namespace tapistro {

inline constexpr std::u16string_view kStartHiddenSwitch = u"/m";
inline constexpr std::u16string_view kChangeSwitch = u"/c";

// True when the argument is the switch, letters A-Z compared case-blind. Nothing
// else counts: no prefix ("/min"), no other lead character ("-m").
bool IsSwitch(std::u16string_view argument, std::u16string_view switchText);

// The switch test of the program: argument 1 or argument 2 is the switch.
bool HasSwitch(std::u16string_view argument1, std::u16string_view argument2, std::u16string_view switchText);

#ifdef _WIN32
// HasSwitch on the arguments 1 and 2 of this process's command line.
bool ProgramHasSwitch(std::u16string_view switchText);
#endif

}  // namespace tapistro
