#include "engine/SettingsFile.h"

#include <optional>

#include "storage/NumberText.h"
#include "storage/TextLines.h"

namespace tapistro {

std::u16string SettingsFilePath(std::u16string_view dataFolder)
{
    return std::u16string(dataFolder) + u"\\settings.ini";
}

const std::vector<std::u16string>& SettingsBackupLines()
{
    static const std::vector<std::u16string> kLines = {
        u"[Main]",
        u"X\t\t=-1",
        u"Y\t\t=-1",
        u"RunOnStartup\t=1",
        u"ChgOnStartup\t=1",
        u"ChgTime\t\t=0",
        u"Pos\t\t=0",
        u"LastID\t\t=0",
        u"CurrentID\t=0",
        u"Random\t\t=1",
        u"",
        u"ShowAdvert\t=1",
        u"ShowFeedback\t=1",
        u"",
        u"[Files]",
    };
    return kLines;
}

std::string SettingsSeedBytes()
{
    return EncodeUtf16LeLines(SettingsBackupLines());
}

TMinutesDecision DecideMinutes(std::u16string_view text)
{
    const std::int32_t value = ParseNumber(text).value_or(0);
    if (value <= 0)
        return {};
    if (value > kMaxTimerMinutes)
        return {true, kMaxTimerMinutes, true};
    return {true, value, false};
}

}  // namespace tapistro
