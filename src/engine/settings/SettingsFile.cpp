/*
 * Makes the seed of settings.ini from the key table and turns numbers and texts into timer
 * minutes. DecideMinutes holds the rule for texts, and MinutesBoxText asks it whether the shown
 * text may stay.
 */
#include "engine/settings/SettingsFile.h"

#include <algorithm>
#include <optional>

#include "storage/NumberText.h"
#include "storage/TextLines.h"

namespace tapistro {

std::u16string SettingsFilePath(std::u16string_view dataFolder)
{
    return std::u16string(dataFolder) + u"\\settings.ini";
}

namespace {

// The seed: "[Main]" with its keys, a blank line, then an empty "[Files]".
std::vector<std::u16string> SeedLines()
{
    std::vector<std::u16string> lines{u"[" + std::u16string(setting::kMain) + u"]"};
    for (const TSettingKey* key : setting::kAll) {
        if (!key->seeded) continue;
        // The gap belongs to the key after it, so it is written only when that key is seeded.
        if (key->seedGapBefore) lines.emplace_back();
        lines.push_back(std::u16string(key->name) + std::u16string(key->seedPadding) + u"=" +
                        std::u16string(key->seedValue));
    }
    lines.emplace_back();
    lines.push_back(u"[" + std::u16string(setting::kFiles) + u"]");
    return lines;
}

}  // namespace

const std::vector<std::u16string>& SettingsBackupLines()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::u16string> kLines = SeedLines();
    return kLines;
}

std::string SettingsSeedBytes()
{
    return EncodeUtf16LeLines(SettingsBackupLines());
}

std::int32_t TimerMinutes(std::int64_t number)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(number, 0, kMaxTimerMinutes));
}

TMinutesDecision DecideMinutes(std::u16string_view text)
{
    const std::int32_t value = ParseNumber(text).value_or(0);
    const std::int32_t minutes = TimerMinutes(value);
    // Compares the number before clamping: "1000" gives 720 minutes and a replaced text, "720" the
    // same minutes with the text kept.
    return {minutes > 0, minutes, value > kMaxTimerMinutes};
}

std::u16string MinutesBoxText(std::u16string_view shown, std::int32_t minutes)
{
    const TMinutesDecision decision = DecideMinutes(shown);
    // Equal minutes are not enough: "1000" also means 720, but must give way to "720". With the
    // timer off, "abc" means 0 and stays.
    if (decision.minutes == minutes && !decision.textReplaced) return std::u16string(shown);
    return FormatNumber(minutes);
}

}  // namespace tapistro
