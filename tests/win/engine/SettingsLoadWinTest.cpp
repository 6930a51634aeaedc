#include "EngineFixture.h"
#include "engine/RunEntry.h"
#include "engine/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"
#include "storage/TextLines.h"

namespace tapistro::test {
namespace {

constexpr std::uint32_t kMinute = 60000;

class SettingsLoadTest : public EngineTest {
protected:
    // The controls as the window definition gives them.
    void SetUp() override
    {
        EngineTest::SetUp();
        DeleteUserValue(kRunKeyPath, kRunValueName);
        host.placement = -1;
        host.minutes = u"0";
    }

    void Load(std::u16string_view main)
    {
        WriteSettings(u"[Main]\n" + std::u16string(main) + u"\n[Files]\n");
        engine.LoadSettings();
    }
};

TEST_F(SettingsLoadTest, FirstStartSeedsTheFileAndShowsItsOptions)
{
    engine.LoadSettings();
    EXPECT_EQ(SettingsBytes(), SettingsSeedBytes());
    EXPECT_EQ(host.storedPosition, (std::pair<std::int32_t, std::int32_t>{-1, -1}));
    EXPECT_TRUE(host.runBox);
    EXPECT_TRUE(host.changeBox);
    EXPECT_TRUE(host.changeBoxEnabled);
    EXPECT_TRUE(host.changeLabelEnabled);
    EXPECT_TRUE(host.random);
    EXPECT_FALSE(host.timerBox);
    EXPECT_FALSE(host.minutesEnabled);
    EXPECT_EQ(host.minutes, u"0");
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(host.placement, 0);
    EXPECT_EQ(engine.FCurrentID, 0);
    EXPECT_FALSE(engine.FLoading);
    EXPECT_EQ(ReadRunEntry(), std::nullopt);  // no entry until the user changes a box
}

TEST_F(SettingsLoadTest, ExistingFileIsUsedAsItIsEvenEmpty)
{
    WriteFileBytes(Settings(), "");
    engine.LoadSettings();
    EXPECT_EQ(SettingsBytes(), "");
    EXPECT_FALSE(host.runBox);
    EXPECT_FALSE(host.changeBoxEnabled);
    EXPECT_FALSE(host.random);
    EXPECT_EQ(host.storedPosition, (std::pair<std::int32_t, std::int32_t>{-1, -1}));
}

TEST_F(SettingsLoadTest, StoredMinutesStartTheTimer)
{
    struct Case {
        std::u16string_view stored;
        std::u16string_view shown;
        std::vector<std::uint32_t> intervals;  // as the load set them
        std::int32_t storedAfter;
    };
    const Case cases[] = {
        {u"45", u"45", {30 * kMinute, 45 * kMinute}, 45},
        {u"1000", u"720", {30 * kMinute, 720 * kMinute}, 720},
        {u"30", u"30", {30 * kMinute}, 30},
        {u"0x2D", u"0x2D", {30 * kMinute, 45 * kMinute}, 45},
    };
    for (const Case& c : cases) {
        host = FakeHost{};
        host.dataFolder = Scratch(u"data");
        Load(u"ChgTime=" + std::u16string(c.stored));
        const std::string label(c.stored.begin(), c.stored.end());
        EXPECT_TRUE(host.timerBox) << label;
        EXPECT_TRUE(host.minutesEnabled) << label;
        EXPECT_EQ(host.minutes, c.shown) << label;
        EXPECT_TRUE(host.timerOn) << label;
        EXPECT_EQ(host.intervalsSet, c.intervals) << label;
        EXPECT_EQ(StoredNumber(u"ChgTime"), c.storedAfter) << label;
    }
}

TEST_F(SettingsLoadTest, NoStoredMinutesLeaveTheTimerOff)
{
    for (std::u16string_view main : {u"ChgTime=0", u"X=3", u"ChgTime=abc", u"ChgTime=-5"}) {
        host = FakeHost{};
        host.dataFolder = Scratch(u"data");
        Load(main);
        const std::string label(main.begin(), main.end());
        EXPECT_FALSE(host.timerBox) << label;
        EXPECT_FALSE(host.minutesEnabled) << label;
        EXPECT_EQ(host.minutes, u"0") << label;
        EXPECT_FALSE(host.timerOn) << label;
        EXPECT_TRUE(host.intervalsSet.empty()) << label;
    }
}

TEST_F(SettingsLoadTest, PlacementOutsideOneToThreeShowsAutomaticAndStays)
{
    Load(u"Pos=7");
    EXPECT_EQ(host.placement, 0);
    EXPECT_EQ(StoredNumber(u"Pos"), 7);
    Load(u"Pos=2");
    EXPECT_EQ(host.placement, 2);
}

TEST_F(SettingsLoadTest, KeyNamesAreFoundWhateverTheirCase)
{
    Load(u"runonstartup=1\nCHGONSTARTUP=1\nrandom=1\ncurrentid=12\nx=40\nY=-7");
    EXPECT_TRUE(host.runBox);
    EXPECT_TRUE(host.changeBox);
    EXPECT_TRUE(host.random);
    EXPECT_EQ(engine.FCurrentID, 12);
    EXPECT_EQ(host.storedPosition, (std::pair<std::int32_t, std::int32_t>{40, -7}));
}

TEST_F(SettingsLoadTest, ChangeBoxIsGreyAndClearWithoutTheRunBox)
{
    host.changeBox = true;
    Load(u"RunOnStartup=0\nChgOnStartup=1");
    EXPECT_FALSE(host.runBox);
    EXPECT_FALSE(host.changeBoxEnabled);
    EXPECT_FALSE(host.changeLabelEnabled);
    EXPECT_EQ(StoredText(u"Main", u"ChgOnStartup"), u"1");
}

TEST_F(SettingsLoadTest, LoadNeverTouchesTheRunEntry)
{
    Load(u"RunOnStartup=1\nChgOnStartup=1");
    EXPECT_EQ(ReadRunEntry(), std::nullopt);
    WriteRunEntry(u"\"D:\\old place\\Tapistro.exe\" /m");
    Load(u"RunOnStartup=0");
    EXPECT_EQ(ReadRunEntry(), u"\"D:\\old place\\Tapistro.exe\" /m");
}

// The file is read once at start, yet every write takes the file as it is on the disk:
// a key edited by hand while the program runs keeps the hand's value, and lines the
// program does not know stay where they are.
TEST_F(SettingsLoadTest, AHandEditMadeWhileRunningSurvivesTheNextWrite)
{
    Load(u"Random=0\nPos=1");
    WriteSettings(u"; edited by hand\n[Main]\nRandom=0\nPos\t\t=3\nMyNote=keep me\n[Files]\n");
    host.random = true;
    engine.RandomChanged();
    EXPECT_EQ(StoredText(u"Main", u"Pos"), u"3");
    EXPECT_EQ(StoredText(u"Main", u"MyNote"), u"keep me");
    EXPECT_EQ(StoredNumber(u"Random"), 1);
    EXPECT_EQ(SettingsBytes(), EncodeUtf16LeLines({u"; edited by hand", u"[Main]", u"Random=1", u"Pos\t\t=3",
                                                   u"MyNote=keep me", u"[Files]"}));
}

// A read-only settings.ini is the user's: a write is refused with the program's message
// and the file stays as it was.
TEST_F(SettingsLoadTest, AReadOnlyFileIsNotWritten)
{
    Load(u"Random=0");
    const std::string before = SettingsBytes();
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_READONLY);
    host.random = true;
    try {
        engine.RandomChanged();
        ADD_FAILURE() << "no error";
    } catch (const EIniFileWException& error) {
        EXPECT_EQ(error.Message(), u"Unable to write to " + Settings());
    }
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(SettingsLoadTest, SeedThatCannotBeWrittenIsReported)
{
    host.dataFolder = Scratch(u"no such folder");
    try {
        engine.LoadSettings();
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message().rfind(u"Cannot create file \"" + Settings() + u"\".", 0), 0u);
    }
    EXPECT_FALSE(engine.FLoading);
    EXPECT_FALSE(host.storedPosition);
}

}  // namespace
}  // namespace tapistro::test
