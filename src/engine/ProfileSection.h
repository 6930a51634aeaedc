// A whole section of an INI file through the system profile functions, in one call each
// way, for the collection's bulk reads and writes (Windows only).
#pragma once

#ifdef _WIN32

#include <string>
#include <string_view>
#include <vector>

#include "engine/Collection.h"

namespace tapistro {

// Every "key=value" line of the section, in file order, values as the file holds them;
// a missing file or section gives none. Sections of any length come back whole.
std::vector<TStoredPair> ReadIniSection(const std::u16string& iniPath, std::u16string_view section);

// Replaces the section's lines by the pairs, in their order, creating a missing file as
// UTF-16 LE. Raises EIniFileWException "Unable to write to <path>" when the system refuses.
void ReplaceIniSection(const std::u16string& iniPath, std::u16string_view section,
                         const std::vector<TStoredPair>& pairs);

}  // namespace tapistro

#endif
