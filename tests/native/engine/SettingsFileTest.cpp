/*
 * Checks the settings file the program starts from, byte for byte and as read back through the ini
 * reader, and then the rules for the timer's minutes. The minutes text is first decided into an
 * on/off state, a number and whether the text must be replaced. The box text then follows from
 * what is shown and the number in force.
 */
#include <gtest/gtest.h>

#include "engine/settings/SettingsFile.h"
#include "storage/MemIniFile.h"

namespace tapistro {
namespace {

TEST(SettingsSeed, IsTheFifteenLinesInUtf16LeWithMarkAndCrLf)
{
    const std::string text =
        "[Main]\r\nX\t\t=-1\r\nY\t\t=-1\r\nRunOnStartup\t=1\r\nChgOnStartup\t=1\r\nChgTime\t\t=0\r\n"
        "Pos\t\t=0\r\nLastID\t\t=0\r\nCurrentID\t=0\r\nRandom\t\t=1\r\n\r\nShowAdvert\t=1\r\n"
        "ShowFeedback\t=1\r\n\r\n[Files]\r\n";
    std::string expected = "\xFF\xFE";
    // Adding a zero high byte makes UTF-16LE only because the text is pure ASCII.
    for (char c : text) {
        expected += c;
        expected += '\0';
    }
    EXPECT_EQ(SettingsSeedBytes(), expected);
    // The count includes the two blank lines and both section headings.
    EXPECT_EQ(SettingsBackupLines().size(), 15u);
}

TEST(SettingsSeed, ReadsBackAsTheFirstStartValues)
{
    TMemIniFileW seed(u"");
    seed.LoadFromBytes(SettingsSeedBytes());
    // Each default passed in differs from the value expected, so a missing key fails the test. The
    // keys are found without the tabs that stand before the equals sign in the seed.
    EXPECT_EQ(seed.ReadNumber(u"Main", u"X", 0), -1);
    EXPECT_EQ(seed.ReadNumber(u"Main", u"Y", 0), -1);
    EXPECT_TRUE(seed.ReadFlag(u"Main", u"RunOnStartUp", false));  // the load's spelling
    EXPECT_TRUE(seed.ReadFlag(u"Main", u"ChgOnStartUp", false));
    EXPECT_EQ(seed.ReadText(u"Main", u"ChgTime", u"?"), u"0");
    EXPECT_EQ(seed.ReadNumber(u"Main", u"LastID", -1), 0);
    EXPECT_TRUE(seed.ReadFlag(u"Main", u"Random", false));
    EXPECT_TRUE(seed.ReadFlag(u"Main", u"ShowFeedback", false));
    TWideStringList sections;
    seed.ListSections(sections);
    ASSERT_EQ(sections.Count(), 2);
    EXPECT_EQ(sections[1], u"Files");
}

TEST(TimerMinutes, TextDecidesTheIntervalAndWhatIsStored)
{
    struct Case {
        std::u16string_view text;
        bool on;
        std::int32_t minutes;
        bool replace;
    };
    // Numbers from 1 to 720 are taken as they are, and larger ones are cut to 720 and the text
    // replaced. 2147483648 does not fit 32 bits, so it counts as no number and switches the timer
    // off instead of giving 720. Leading blanks, a plus sign and hex are read ($1E is 16 + 14 =
    // 30), but a trailing blank or a full-width digit is not.
    const Case cases[] = {
        {u"45", true, 45, false},         {u"1", true, 1, false},     {u"720", true, 720, false},
        {u"721", true, 720, true},        {u"1000", true, 720, true}, {u"99999", true, 720, true},
        {u"30", true, 30, false},         {u"0", false, 0, false},    {u"", false, 0, false},
        {u"-5", false, 0, false},         {u"abc", false, 0, false},  {u"12 ", false, 0, false},
        {u"1 2", false, 0, false},        {u"  12", true, 12, false}, {u"$1E", true, 30, false},
        {u"0x1E", true, 30, false},       {u"+8", true, 8, false},    {u"\uFF15", false, 0, false},
        {u"2147483648", false, 0, false},
    };
    for (const Case& c : cases) {
        const TMinutesDecision decision = DecideMinutes(c.text);
        EXPECT_EQ(decision.timerOn, c.on) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(decision.minutes, c.minutes) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(decision.textReplaced, c.replace) << std::string(c.text.begin(), c.text.end());
    }
}

// The box keeps what the user typed while it means the timer's number; a number it cannot
// mean, or one it must replace, is shown as the number.
TEST(TimerMinutes, TheBoxKeepsItsTextWhileItMeansTheNumber)
{
    struct Case {
        std::u16string_view shown;
        std::int32_t minutes;
        std::u16string_view text;
    };
    // "045" means 45 and stays, and "abc" stays at 0 because it switches the timer off, yet gives
    // way to "30" once the timer has 30. "1000" is cut to 720, so it is shown as "720" although
    // the number agrees.
    const Case cases[] = {
        {u"045", 45, u"045"}, {u"abc", 0, u"abc"}, {u"", 0, u""},       {u"-3", 0, u"-3"},     {u"1000", 720, u"720"},
        {u"30", 45, u"45"},   {u"45", 0, u"0"},    {u"abc", 30, u"30"}, {u"720", 720, u"720"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinutesBoxText(c.shown, c.minutes), c.text) << std::string(c.shown.begin(), c.shown.end());
}

}  // namespace
}  // namespace tapistro
