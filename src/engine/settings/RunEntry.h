// The command that the Windows start-up entry "Tapistro" holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tapistro {

inline constexpr std::u16string_view kRunKeyPath = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::u16string_view kRunValueName = u"Tapistro";

// The program path in double quotes, " /m", and " /c" when the change box is checked.
std::u16string RunEntryCommand(std::u16string_view programPath, bool changeOnStartup);

#ifdef _WIN32
// Writes the value "Tapistro" under the current user's Run key, which is opened but never
// created: false (nothing written) when the key cannot be opened. A write the system
// refuses raises EWideError "Failed to set data for 'Tapistro'".
bool WriteRunEntry(std::u16string_view command);
// Deletes the value; a missing key or value is no error.
void DeleteRunEntry();
// The value's text, or nothing when the key or the value is missing.
std::optional<std::u16string> ReadRunEntry();
#endif

}  // namespace tapistro
