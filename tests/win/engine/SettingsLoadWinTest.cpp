#include "EngineFixture.h"
#include "engine/choosing/ChangeSchedule.h"
#include "engine/settings/RunEntry.h"
#include "engine/settings/SettingsFile.h"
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
    void SetUp() override
    {
        EngineTest::SetUp();
        DeleteUserValue(kRunKeyPath, kRunValueName);
    }

    void Load(std::u16string_view main)
    {
        WriteSettings(u"[Main]\n" + std::u16string(main) + u"\n[Files]\n");
        engine.LoadSettings();
    }

    // What the controls show after the load.
    const TEngineOptions& Shown() const { return listener.shown.value(); }
};

// A program started anew on the same data folder.
struct TFreshStart {
    explicit TFreshStart(const std::u16string& dataFolder)
        : engine(listener, timer, {dataFolder, &clock, u"C:\\Tapistro.exe"})
    {
        listener.engine = &engine;
    }
    TFakeListener listener;
    TFakeTimer timer;
    TFakeClock clock;
    TWallpaperEngine engine;
};

TEST_F(SettingsLoadTest, FirstStartSeedsTheFileAndShowsItsOptions)
{
    engine.LoadSettings();
    EXPECT_EQ(SettingsBytes(), SettingsSeedBytes());
    EXPECT_TRUE(Shown().runOnStartup);
    EXPECT_TRUE(Shown().changeOnStartup);
    EXPECT_TRUE(Shown().random);
    EXPECT_FALSE(Shown().changeOnTimer);
    EXPECT_EQ(Shown().minutes, 0);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(Shown().placement, TPlacement::Automatic);
    EXPECT_EQ(engine.CurrentID(), 0);
    EXPECT_EQ(ReadRunEntry(), std::nullopt);  // no entry until the user changes a box
}

TEST_F(SettingsLoadTest, ExistingFileIsUsedAsItIsEvenEmpty)
{
    WriteFileBytes(Settings(), "");
    engine.LoadSettings();
    EXPECT_EQ(SettingsBytes(), "");
    EXPECT_FALSE(Shown().runOnStartup);
    EXPECT_FALSE(Shown().random);
}

// The timer comes on at 30 minutes, then at the stored number when that differs; both are
// written back, so a number above the largest is stored as 720.
TEST_F(SettingsLoadTest, StoredMinutesStartTheTimer)
{
    struct Case {
        std::u16string_view stored;
        std::int32_t shown;
        std::vector<std::uint32_t> intervals;  // as the load started them
        std::int32_t storedAfter;
    };
    const Case cases[] = {
        {u"45", 45, {30 * kMinute, 45 * kMinute}, 45},
        {u"1000", 720, {30 * kMinute, 720 * kMinute}, 720},
        {u"30", 30, {30 * kMinute}, 30},
        {u"0x2D", 45, {30 * kMinute, 45 * kMinute}, 45},
    };
    for (const Case& c : cases) {
        WriteSettings(u"[Main]\nChgTime=" + std::u16string(c.stored) + u"\n[Files]\n");
        TFreshStart start(dataFolder);
        start.engine.LoadSettings();
        const std::string label(c.stored.begin(), c.stored.end());
        const TEngineOptions& shown = start.listener.shown.value();
        EXPECT_TRUE(shown.changeOnTimer) << label;
        EXPECT_EQ(shown.minutes, c.shown) << label;
        EXPECT_TRUE(start.timer.running) << label;
        EXPECT_EQ(start.timer.intervals, c.intervals) << label;
        EXPECT_EQ(StoredNumber(u"ChgTime"), c.storedAfter) << label;
    }
}

// A start keeps the stored next change when it can go on from it. When it cannot, the
// timer counts from now, and that time is stored and armed.
TEST_F(SettingsLoadTest, ANextChangeThatCannotBeGoneOnFromIsStoredAnew)
{
    const std::int64_t now = TFakeClock().now;
    struct Case {
        const char* what;
        std::u16string main;
        std::int64_t waits;  // seconds to the time stored and armed
    };
    const Case cases[] = {
        {"no stored time", u"ChgTime=60", 60 * 60},
        {"an unreadable time", u"ChgTime=60\nNextChange=soon", 60 * 60},
        {"no such day", u"ChgTime=60\nNextChange=2027-02-30T08:00:00Z", 60 * 60},
        {"further than one interval (the clock went back)",
         u"ChgTime=60\nNextChange=" + FormatClockTime(now + 5 * 3600), 60 * 60},
        {"the interval was replaced", u"ChgTime=1000\nNextChange=" + FormatClockTime(now + 50), 720 * 60},
    };
    for (const Case& c : cases) {
        WriteSettings(u"[Main]\n" + c.main + u"\n[Files]\n");
        TFreshStart start(dataFolder);
        start.engine.LoadSettings();
        EXPECT_EQ(StoredText(u"Main", u"NextChange"), FormatClockTime(now + c.waits)) << c.what;
        EXPECT_EQ(start.engine.NextChangeTime(), now + c.waits) << c.what;
        EXPECT_EQ(start.timer.interval, static_cast<std::uint32_t>(c.waits * 1000)) << c.what;
    }
}

TEST_F(SettingsLoadTest, NoStoredMinutesLeaveTheTimerOff)
{
    for (std::u16string_view main : {u"ChgTime=0", u"X=3", u"ChgTime=abc", u"ChgTime=-5"}) {
        WriteSettings(u"[Main]\n" + std::u16string(main) + u"\n[Files]\n");
        TFreshStart start(dataFolder);
        start.engine.LoadSettings();
        const std::string label(main.begin(), main.end());
        const TEngineOptions& shown = start.listener.shown.value();
        EXPECT_FALSE(shown.changeOnTimer) << label;
        EXPECT_EQ(shown.minutes, 0) << label;
        EXPECT_FALSE(start.timer.running) << label;
        EXPECT_TRUE(start.timer.intervals.empty()) << label;
    }
}

// The timer's write-back fails on a read-only file: the timer and the rest still load,
// and the failure is raised once at the end.
TEST_F(SettingsLoadTest, AFailedWriteBackStillLoadsEverything)
{
    WriteSettings(u"[Main]\nChgTime=45\nRandom=1\nPos=2\nCurrentID=3\n[Files]\n");
    ASSERT_TRUE(SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(engine.LoadSettings(), EIniFileWException);
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, 45 * kMinute);
    EXPECT_EQ(Shown().minutes, 45);
    EXPECT_TRUE(Shown().random);
    EXPECT_EQ(Shown().placement, TPlacement::Tile);
    EXPECT_EQ(engine.CurrentID(), 3);
}

TEST_F(SettingsLoadTest, PlacementOutsideOneToThreeShowsAutomaticAndStays)
{
    Load(u"Pos=7");
    EXPECT_EQ(Shown().placement, TPlacement::Automatic);
    EXPECT_EQ(StoredNumber(u"Pos"), 7);
    Load(u"Pos=2");
    EXPECT_EQ(Shown().placement, TPlacement::Tile);
}

TEST_F(SettingsLoadTest, KeyNamesAreFoundWhateverTheirCase)
{
    Load(u"runonstartup=1\nCHGONSTARTUP=1\nrandom=1\ncurrentid=12");
    EXPECT_TRUE(Shown().runOnStartup);
    EXPECT_TRUE(Shown().changeOnStartup);
    EXPECT_TRUE(Shown().random);
    EXPECT_EQ(engine.CurrentID(), 12);
}

TEST_F(SettingsLoadTest, ChangeBoxIsClearWithoutTheRunBox)
{
    Load(u"RunOnStartup=0\nChgOnStartup=1");
    EXPECT_FALSE(Shown().runOnStartup);
    EXPECT_FALSE(Shown().changeOnStartup);
    EXPECT_EQ(StoredText(u"Main", u"ChgOnStartup"), u"1");
}

// The boxes that came after the first versions: their files, which lack them, load with
// them off, the seed stays as it was, and each is stored under its own key.
TEST_F(SettingsLoadTest, LaterOptionsAreStoredAndOffInFilesWithoutThem)
{
    struct Case {
        std::u16string_view key;
        bool TEngineOptions::*option;
        TEngineOption which;
    };
    const Case cases[] = {
        {u"LockScreen", &TEngineOptions::lockScreen, TEngineOption::LockScreen},
        {u"MatchShapes", &TEngineOptions::matchShapes, TEngineOption::MatchShapes},
        {u"KeepSubject", &TEngineOptions::keepSubject, TEngineOption::KeepSubject},
    };
    for (const Case& c : cases) {
        const std::string label(c.key.begin(), c.key.end());
        engine.LoadSettings();
        EXPECT_FALSE(Shown().*c.option) << label;
        EXPECT_EQ(SettingsBytes(), SettingsSeedBytes()) << label;
        Load(u"Random=1\nPicturePerMonitor=1");
        EXPECT_FALSE(Shown().*c.option) << label;
        engine.SetFlag(c.which, true);
        EXPECT_TRUE(Shown().*c.option) << label;
        EXPECT_EQ(StoredText(u"Main", c.key), u"1") << label;
        TFreshStart start(dataFolder);
        start.engine.LoadSettings();
        EXPECT_TRUE(start.listener.shown.value().*c.option) << label;
        engine.SetFlag(c.which, false);
        EXPECT_EQ(StoredText(u"Main", c.key), u"0") << label;
        DeleteFileW(ToWide(Settings()).c_str());  // the next case starts with no file
    }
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
    engine.SetFlag(TEngineOption::Random, true);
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
    try {
        engine.SetFlag(TEngineOption::Random, true);
        ADD_FAILURE() << "no error";
    } catch (const EIniFileWException& error) {
        EXPECT_EQ(error.Message(), u"Unable to write to " + Settings());
    }
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(SettingsBytes(), before);
}

TEST_F(SettingsLoadTest, SeedThatCannotBeWrittenIsReported)
{
    TFreshStart start(Scratch(u"no such folder"));
    try {
        start.engine.LoadSettings();
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message().rfind(u"Cannot create file \"" + start.engine.SettingsPath() + u"\".", 0), 0u);
    }
    EXPECT_FALSE(start.timer.running);
}

}  // namespace
}  // namespace tapistro::test
