// The settings file's seed and the rules by which stored options become control states.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tapistro {

// settings.ini in the data folder (given without a trailing backslash).
std::u16string SettingsFilePath(std::u16string_view dataFolder);

// One key of settings.ini: where it lives, what a read gives when the file lacks it, and
// how the seed of a missing file writes it (tabs before "=", as the first versions did).
struct TSettingKey {
    std::u16string_view section;
    std::u16string_view name;
    std::u16string_view missing;    // the value read when the key is not in the file
    bool seeded = false;            // whether the seed writes the key
    std::u16string_view seedValue;  // the value the seed writes
    std::u16string_view seedPadding;
    bool seedGapBefore = false;  // a blank line before it in the seed
};

// Every key of the program's settings, in the seed's order. The pictures of section
// "Files" are keyed by their IDs (engine/Collection.h).
namespace setting {
inline constexpr std::u16string_view kMain = u"Main";
inline constexpr std::u16string_view kFiles = u"Files";
// The watched folders (engine/WatchedFolders.h) and the pictures removed from them
// (engine/AddBatch.h).
inline constexpr std::u16string_view kFolders = u"Folders";
inline constexpr std::u16string_view kRemoved = u"Removed";
inline constexpr TSettingKey X{kMain, u"X", u"-1", true, u"-1", u"\t\t"};
inline constexpr TSettingKey Y{kMain, u"Y", u"-1", true, u"-1", u"\t\t"};
inline constexpr TSettingKey RunOnStartup{kMain, u"RunOnStartup", u"0", true, u"1", u"\t"};
inline constexpr TSettingKey ChgOnStartup{kMain, u"ChgOnStartup", u"0", true, u"1", u"\t"};
inline constexpr TSettingKey ChgTime{kMain, u"ChgTime", u"0", true, u"0", u"\t\t"};
inline constexpr TSettingKey Pos{kMain, u"Pos", u"0", true, u"0", u"\t\t"};
inline constexpr TSettingKey LastID{kMain, u"LastID", u"0", true, u"0", u"\t\t"};
inline constexpr TSettingKey CurrentID{kMain, u"CurrentID", u"0", true, u"0", u"\t"};
inline constexpr TSettingKey Random{kMain, u"Random", u"0", true, u"1", u"\t\t"};
inline constexpr TSettingKey ShowAdvert{kMain, u"ShowAdvert", u"1", true, u"1", u"\t", true};
inline constexpr TSettingKey ShowFeedback{kMain, u"ShowFeedback", u"1", true, u"1", u"\t"};
inline constexpr TSettingKey LastDir{kMain, u"LastDir", u"", false, u"", u""};
// Written once the user uses them; the seed stays as it always was.
inline constexpr TSettingKey Paused{kMain, u"Paused", u"0", false, u"", u""};
inline constexpr TSettingKey WaitOnBatterySaver{kMain, u"WaitOnBatterySaver", u"1", false, u"", u""};
inline constexpr TSettingKey NextChange{kMain, u"NextChange", u"", false, u"", u""};  // engine/ChangeSchedule.h
inline constexpr TSettingKey History{kMain, u"History", u"", false, u"", u""};        // engine/PictureHistory.h
inline constexpr TSettingKey HistoryAt{kMain, u"HistoryAt", u"-1", false, u"", u""};
// "Different picture on each monitor", and the pictures on the monitors, the primary's first.
inline constexpr TSettingKey PicturePerMonitor{kMain, u"PicturePerMonitor", u"0", false, u"", u""};
inline constexpr TSettingKey MonitorPictures{kMain, u"MonitorPictures", u"", false, u"", u""};
// "Also show it on the lock screen".
inline constexpr TSettingKey LockScreen{kMain, u"LockScreen", u"0", false, u"", u""};
// "Match pictures to monitors" and "Keep the subject in view".
inline constexpr TSettingKey MatchShapes{kMain, u"MatchShapes", u"0", false, u"", u""};
inline constexpr TSettingKey KeepSubject{kMain, u"KeepSubject", u"0", false, u"", u""};
// "Include subfolders" as last chosen in the folder browser; dropped folders follow it.
inline constexpr TSettingKey Subfolders{kMain, u"Subfolders", u"0", false, u"", u""};
inline constexpr const TSettingKey* kAll[] = {
    &X,           &Y,          &RunOnStartup, &ChgOnStartup,      &ChgTime,         &Pos,        &LastID,
    &CurrentID,   &Random,     &ShowAdvert,   &ShowFeedback,      &LastDir,         &Paused,     &WaitOnBatterySaver,
    &NextChange,  &History,    &HistoryAt,    &PicturePerMonitor, &MonitorPictures, &LockScreen, &Subfolders,
    &MatchShapes, &KeepSubject};
}  // namespace setting

// The fifteen lines from which a missing settings.ini is made, drawn from the key table.
const std::vector<std::u16string>& SettingsBackupLines();
// The seed as file bytes: FF FE, then each line in UTF-16 LE ended by CR LF.
std::string SettingsSeedBytes();

inline constexpr std::int32_t kMaxTimerMinutes = 720;
inline constexpr std::uint32_t kMillisecondsPerMinute = 60000;

// The timer's minutes for a number: 1 to 720 as it is, a larger one 720, 0 or less 0
// (the timer off).
std::int32_t TimerMinutes(std::int64_t number);

// What the minutes box's text (or a stored "ChgTime") means to the change timer.
struct TMinutesDecision {
    bool timerOn = false;       // off for an empty text, a non-number, 0 or less
    std::int32_t minutes = 0;   // stored as "ChgTime": 1 to 720, or 0 with the timer off
    bool textReplaced = false;  // the box must show "720" instead of what was typed
};
// Whole numbers as ReadNumber reads them (leading blanks, a sign, decimal or hex); a text
// that is not a number counts as 0; above 720 counts as 720 and replaces the text.
TMinutesDecision DecideMinutes(std::u16string_view text);

// What the minutes box shows for the timer's `minutes` when it shows `shown` now: its own
// text while that means the same number and needs no replacing (what the user typed, or a
// text that is no number while the timer is off), else the number.
std::u16string MinutesBoxText(std::u16string_view shown, std::int32_t minutes);

}  // namespace tapistro
