// The few registry steps of the engine: an existing key of the current user, string values.
#pragma once

#ifdef _WIN32

#include <string_view>

#include "win/Win32Handles.h"

namespace tapistro {

// Opens an existing key under HKEY_CURRENT_USER; an empty handle when it cannot be opened.
TOwnedRegKey OpenUserKey(std::u16string_view path, REGSAM access);

// Writes a REG_SZ value; raises EWideError "Failed to set data for '<name>'" on failure.
void WriteStringValue(HKEY key, std::u16string_view name, std::u16string_view data);

}  // namespace tapistro

#endif
