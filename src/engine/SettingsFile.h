// The settings file's seed and the rules by which stored options become control states.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tapistro {

// settings.ini in the data folder (given without a trailing backslash).
std::u16string SettingsFilePath(std::u16string_view dataFolder);

// The fifteen lines from which a missing settings.ini is made.
const std::vector<std::u16string>& SettingsBackupLines();
// The seed as file bytes: FF FE, then each line in UTF-16 LE ended by CR LF.
std::string SettingsSeedBytes();

inline constexpr std::int32_t kMaxTimerMinutes = 720;
inline constexpr std::uint32_t kMillisecondsPerMinute = 60000;

// What the minutes box's text means to the change timer.
struct TMinutesDecision {
    bool TimerOn = false;         // off for an empty text, a non-number, 0 or less
    std::int32_t Minutes = 0;     // stored as "ChgTime": 1 to 720, or 0 with the timer off
    bool ReplaceText = false;     // the box must show "720" instead of what was typed
};
// Whole numbers as ReadNumber reads them (leading blanks, a sign, decimal or hex); a text
// that is not a number counts as 0; above 720 counts as 720 and replaces the text.
TMinutesDecision DecideMinutes(std::u16string_view text);

}  // namespace tapistro
