// The start-up decisions that need no window: switches, keys, the window's first place and
// the data folder.
#include <gtest/gtest.h>

#include "app/DataFolder.h"
#include "app/KeyCommands.h"
#include "app/Switches.h"
#include "app/WindowPlacement.h"

namespace tapistro {
namespace {

TEST(Switches, OnlyTheExactSwitchCountsWithLettersAToZCaseBlind)
{
    struct Case {
        std::u16string_view argument;
        bool isStartHidden;
    };
    const Case cases[] = {
        {u"/m", true},   {u"/M", true},   {u"-m", false}, {u"m", false},  {u"/min", false},
        {u"/m2", false}, {u" /m", false}, {u"", false},   {u"/c", false}, {u"\u00ff/m", false},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(IsSwitch(item.argument, kStartHiddenSwitch), item.isStartHidden)
            << std::string(item.argument.begin(), item.argument.end());
    }
    EXPECT_TRUE(IsSwitch(u"/C", kChangeSwitch));
}

TEST(Switches, ArgumentOneOrTwoCounts)
{
    EXPECT_TRUE(HasSwitch(u"/c", u"/m", kStartHiddenSwitch));
    EXPECT_TRUE(HasSwitch(u"/m", u"/c", kStartHiddenSwitch));
    EXPECT_TRUE(HasSwitch(u"/m", u"/m", kStartHiddenSwitch));
    EXPECT_FALSE(HasSwitch(u"/c", u"/c", kStartHiddenSwitch));
    EXPECT_FALSE(HasSwitch(u"/c", u"", kStartHiddenSwitch));
    EXPECT_FALSE(HasSwitch(u"/m", u"", kChangeSwitch));
}

TEST(KeyCommands, FollowTheKeyTable)
{
    const TKeyModifiers none{};
    const TKeyModifiers shift{true, false, false};
    const TKeyModifiers ctrl{false, true, false};
    const TKeyModifiers alt{false, false, true};
    const TKeyModifiers ctrlShift{true, true, false};
    const TKeyModifiers altShift{true, false, true};
    const TKeyModifiers ctrlAlt{false, true, true};
    struct Case {
        unsigned key;
        TKeyModifiers modifiers;
        TKeyPlace place;
        TWindowCommand expected;
    };
    const Case cases[] = {
        {0x1B, none, TKeyPlace::Window, TWindowCommand::HideToTray},
        {0x1B, ctrlShift, TKeyPlace::List, TWindowCommand::HideToTray},
        {0x70, none, TKeyPlace::Window, TWindowCommand::OpenHelp},
        {0x70, alt, TKeyPlace::List, TWindowCommand::OpenHelp},
        {0x73, alt, TKeyPlace::Window, TWindowCommand::QuitByKey},
        {0x73, alt, TKeyPlace::List, TWindowCommand::QuitByKey},
        {0x73, none, TKeyPlace::Window, TWindowCommand::None},
        {0x73, altShift, TKeyPlace::Window, TWindowCommand::None},
        {0x73, ctrlAlt, TKeyPlace::Window, TWindowCommand::None},
        {0x2E, none, TKeyPlace::List, TWindowCommand::RemoveSelected},
        {0x2E, ctrlShift, TKeyPlace::List, TWindowCommand::RemoveSelected},
        {0x2E, alt, TKeyPlace::List, TWindowCommand::RemoveSelected},
        {0x2E, none, TKeyPlace::Window, TWindowCommand::None},
        {'A', ctrl, TKeyPlace::List, TWindowCommand::SelectAll},
        {'A', ctrlShift, TKeyPlace::List, TWindowCommand::None},
        {'A', ctrlAlt, TKeyPlace::List, TWindowCommand::None},
        {'A', none, TKeyPlace::List, TWindowCommand::None},
        {'A', shift, TKeyPlace::List, TWindowCommand::None},
        {'A', ctrl, TKeyPlace::Window, TWindowCommand::None},
        {'B', ctrl, TKeyPlace::List, TWindowCommand::None},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(CommandOfKey(item.key, item.modifiers, item.place), item.expected)
            << "key " << item.key << " shift " << item.modifiers.shift << " ctrl " << item.modifiers.ctrl << " alt "
            << item.modifiers.alt << " list " << (item.place == TKeyPlace::List);
    }
}

TEST(WindowPlacement, MinusOneCentresRoundingTowardZeroOtherValuesStay)
{
    EXPECT_EQ(StartEdge(-1, 1024, 369), 327);
    EXPECT_EQ(StartEdge(-1, 738, 619), 59);
    EXPECT_EQ(StartEdge(-1, 600, 619), -9);  // (600 - 619) / 2 = -9.5, toward zero
    EXPECT_EQ(StartEdge(-2, 1024, 369), -2);
    EXPECT_EQ(StartEdge(-5000, 1024, 369), -5000);
    EXPECT_EQ(StartEdge(0, 1024, 369), 0);
    EXPECT_EQ(StartEdge(327, 1024, 369), 327);
}

TEST(DataFolder, AppDataJoinedWithTapistroOrTheProgramFolder)
{
    EXPECT_EQ(LocateDataFolder(u"C:\\users\\\u0418\u0432\u0430\u043d\\AppData\\Roaming", u"C:\\Program"),
              u"C:\\users\\\u0418\u0432\u0430\u043d\\AppData\\Roaming\\Tapistro");
    EXPECT_EQ(LocateDataFolder(u"", u"D:\\Tools"), u"D:\\Tools");
    EXPECT_EQ(LocateDataFolder(u"", u"D:\\"), u"D:\\");
}

}  // namespace
}  // namespace tapistro
