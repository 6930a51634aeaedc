// Next and previous through the history, the shuffled deck across starts, pause, and the
// schedule across sleep, restarts, busy full-screen periods and a moved clock.
#include <algorithm>
#include <set>

#include "EngineFixture.h"
#include "engine/choosing/ChangeSchedule.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileIO.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

constexpr std::int64_t kMinute = 60;

class EverydayControlTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
    }

    // A start of the program on the same data folder, as far as the engine goes.
    struct Start {
        explicit Start(EverydayControlTest& test, std::int64_t now)
            : engine(listener, timer, {test.dataFolder, &clock, u"C:\\Tapistro.exe"})
        {
            listener.engine = &engine;
            clock.now = now;
            engine.LoadSettings();
            engine.RebuildList();
        }
        TFakeListener listener;
        TFakeTimer timer;
        TFakeClock clock;
        TWallpaperEngine engine;
    };
};

TEST_F(EverydayControlTest, PreviousGoesBackAndNextFollowsTheSameHistoryBeforeNewPictures)
{
    AddPictures({u"a.png", u"b.png", u"c.png", u"d.png"});
    for (std::int32_t id : {3, 1, 4})
        ApplyWallpaper(id);
    EXPECT_TRUE(ShowPreviousPicture());
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_EQ(listener.selectedRow, 0u);
    EXPECT_TRUE(ShowPreviousPicture());
    EXPECT_EQ(engine.CurrentID(), 3);
    EXPECT_FALSE(ShowPreviousPicture());  // the oldest
    EXPECT_EQ(engine.CurrentID(), 3);

    ChangeWallpaper();  // on along the history, not the list order (which gives 4)
    EXPECT_EQ(engine.CurrentID(), 1);
    ChangeWallpaper();
    EXPECT_EQ(engine.CurrentID(), 4);
    ChangeWallpaper();  // the history's end: the list order again
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_EQ(StoredText(u"Main", u"History"), u"3,1,4,1");
}

TEST_F(EverydayControlTest, PreviousPassesOverRemovedMissingAndDamagedPictures)
{
    AddPictures({u"a.png", u"b.png", u"c.png", u"d.png", u"e.png"});
    for (std::int32_t id : {1, 2, 3, 4, 5})
        ApplyWallpaper(id);
    engine.RemoveWallpapers({4});
    DeleteFileW(ToWide(Scratch(u"pics\\c.png")).c_str());
    WriteFileBytes(Scratch(u"pics\\b.png"), "no longer a picture");
    EXPECT_TRUE(ShowPreviousPicture());
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_FALSE(ShowPreviousPicture());
}

TEST_F(EverydayControlTest, TheHistoryIsKeptAcrossStartsAndBeginsWithThePictureOnTheDesktop)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    ApplyWallpaper(2);
    ApplyWallpaper(3);
    Start second(*this, clock.now);
    EXPECT_TRUE(RunRequest(second.engine, second.listener, {TApplyRequest::Kind::Previous}));
    EXPECT_EQ(second.engine.CurrentID(), 2);

    // A history that lost track (an older version wrote no history) starts at the current.
    WriteSettings(u"[Main]\nCurrentID=3\nLastID=3\nHistory=1,x\n[Files]\n1=" + Scratch(u"pics\\a.png") + u"\n3=" +
                  Scratch(u"pics\\c.png") + u"\n");
    Start third(*this, clock.now);
    EXPECT_EQ(third.engine.History().IDsText(), u"3");
    EXPECT_FALSE(RunRequest(third.engine, third.listener, {TApplyRequest::Kind::Previous}));
}

// Ten starts with "/c" in random order on ten pictures show each of them once.
TEST_F(EverydayControlTest, TheShuffledDeckShowsEveryPictureOnceAcrossStarts)
{
    AddPictures({u"p1.png", u"p2.png", u"p3.png", u"p4.png", u"p5.png", u"p6.png", u"p7.png", u"p8.png", u"p9.png",
                 u"p10.png"});
    engine.SetFlag(TEngineOption::Random, true);
    std::set<std::int32_t> shown;
    for (int start = 0; start < 10; ++start) {
        Start program(*this, clock.now);
        RunRequest(program.engine, program.listener, {TApplyRequest::Kind::Change});
        EXPECT_TRUE(shown.insert(program.engine.CurrentID()).second) << "start " << start;
    }
    EXPECT_EQ(shown.size(), 10u);
}

TEST_F(EverydayControlTest, ADamagedOrMissingDeckFileIsDealtAnew)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetFlag(TEngineOption::Random, true);
    for (const char* damaged : {"3 3\r\n\r\n", "\xFF\xFE garbage", ""}) {
        WriteFileBytes(engine.DeckPath(), damaged);
        Start program(*this, clock.now);
        EXPECT_NO_THROW(RunRequest(program.engine, program.listener, {TApplyRequest::Kind::Change}));
        EXPECT_NE(program.engine.CurrentID(), 0);
        program.engine.Flush();  // written behind the change
        EXPECT_TRUE(TShuffleDeck::FromText(ReadFileBytes(engine.DeckPath()))) << "written anew";
    }
    DeleteFileW(ToWide(engine.DeckPath()).c_str());
    Start program(*this, clock.now);
    EXPECT_NO_THROW(RunRequest(program.engine, program.listener, {TApplyRequest::Kind::Change}));
}

TEST_F(EverydayControlTest, PauseStopsTheTimersChangesAndIsKeptAcrossStarts)
{
    AddPictures({u"a.png", u"b.png"});
    engine.SetMinutes(1);
    engine.SetPaused(true);
    EXPECT_FALSE(timer.running);
    clock.now += 10 * kMinute;
    ChangeTimerTick();  // one that was already on its way
    EXPECT_EQ(engine.CurrentID(), 0);
    EXPECT_EQ(StoredText(u"Main", u"Paused"), u"1");

    Start paused(*this, clock.now);
    EXPECT_TRUE(paused.engine.Options().paused);
    EXPECT_FALSE(paused.timer.running);

    // Unticked, the change that fell due meanwhile comes once.
    engine.SetPaused(false);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, 1000u);
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_EQ(timer.interval, 60000u);
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 1);
}

TEST_F(EverydayControlTest, AfterSleepAPassedTimeGivesOneChangeOnly)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetMinutes(30);
    clock.now += 5 * 60 * kMinute;  // five hours asleep
    Resumed();
    EXPECT_EQ(engine.CurrentID(), 1);
    Resumed();
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_EQ(timer.interval, 30u * 60000u);
    EXPECT_EQ(engine.NextChangeTime(), clock.now + 30 * kMinute);
}

TEST_F(EverydayControlTest, ARestartGoesOnWithTheIntervalAndAPassedTimeGivesOneChange)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetMinutes(720);
    EXPECT_EQ(StoredText(u"Main", u"NextChange"), FormatClockTime(clock.now + 720 * kMinute));

    Start halfway(*this, clock.now + 360 * kMinute);
    EXPECT_EQ(halfway.timer.interval, 360u * 60000u);
    EXPECT_EQ(halfway.engine.CurrentID(), 0);

    // Started again long after the time: one change at once, with "/c" too.
    Start late(*this, clock.now + 2000 * kMinute);
    EXPECT_EQ(late.timer.interval, 1000u);
    RunRequest(late.engine, late.listener, {TApplyRequest::Kind::Change});  // the "/c" change
    const std::int32_t shown = late.engine.CurrentID();
    EXPECT_NE(shown, 0);
    RunRequest(late.engine, late.listener, {TApplyRequest::Kind::TimerTick});  // the timer's, no longer due
    EXPECT_EQ(late.engine.CurrentID(), shown);
    EXPECT_EQ(late.timer.interval, 720u * 60000u);
}

// A computer restarted more often than the interval still gets its change: each start goes
// on from the stored time and leaves settings.ini as it was, and the change comes at that
// time. A time that passed while the program was not running stays too, and gives one
// change soon after the start.
TEST_F(EverydayControlTest, RestartsLeaveTheStoredNextChangeAndTheChangeComesAtIt)
{
    AddPictures({u"a.png", u"b.png"});
    engine.SetMinutes(60);
    struct Case {
        const char* what;
        std::int64_t storedAhead;  // of the first start
        std::uint32_t firstWait;   // the timer's wait at the first start, and 8 s later
        std::uint32_t secondWait;
    };
    const Case cases[] = {
        {"50 seconds ahead", 50, 50000, 42000},
        {"passed an hour ago", -60 * kMinute, 1000, 1000},
    };
    for (const Case& c : cases) {
        const std::int64_t due = clock.now + c.storedAhead;
        engine.Settings().Update(
            [&](TIniDocument& settings) { settings.SetValue(u"Main", u"NextChange", FormatClockTime(due)); });
        const std::string stored = SettingsBytes();
        Start first(*this, clock.now);
        EXPECT_EQ(first.timer.interval, c.firstWait) << c.what;
        EXPECT_EQ(StoredText(u"Main", u"NextChange"), FormatClockTime(due)) << c.what;
        EXPECT_TRUE(SettingsBytes() == stored) << c.what << ": settings.ini is as it was";
        Start second(*this, clock.now + 8);
        EXPECT_TRUE(SettingsBytes() == stored) << c.what << ": settings.ini is as it was";
        EXPECT_EQ(second.engine.NextChangeTime(), due) << c.what;
        EXPECT_EQ(second.timer.interval, c.secondWait) << c.what;

        const std::int32_t before = second.engine.CurrentID();
        second.clock.now = std::max(due, second.clock.now + 1);
        RunRequest(second.engine, second.listener, {TApplyRequest::Kind::TimerTick});
        const std::int32_t changed = second.engine.CurrentID();
        EXPECT_NE(changed, before) << c.what;
        EXPECT_EQ(StoredText(u"Main", u"NextChange"), FormatClockTime(second.clock.now + 60 * kMinute)) << c.what;
        RunRequest(second.engine, second.listener, {TApplyRequest::Kind::TimerTick});
        EXPECT_EQ(second.engine.CurrentID(), changed) << c.what << ": one change, then the next interval";
    }
}

TEST_F(EverydayControlTest, AChangeWaitsWhileAFullScreenProgramRunsAndComesOnceAfterwards)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetMinutes(5);
    clock.fullScreen = true;
    for (int tick = 0; tick < 4; ++tick) {
        clock.now += 5 * kMinute;
        ChangeTimerTick();
        EXPECT_EQ(engine.CurrentID(), 0);
    }
    EXPECT_TRUE(timer.running);
    EXPECT_LT(timer.interval, 60000u) << "it looks again soon";
    ChangeWallpaper();  // a change the user asks for always comes
    EXPECT_EQ(engine.CurrentID(), 1);

    clock.fullScreen = false;
    clock.batterySaver = true;  // waits too, by default
    clock.now += 5 * kMinute;
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 1);
    clock.batterySaver = false;
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 2);
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 2);
}

TEST_F(EverydayControlTest, AClockMovedBackNeitherStopsTheTimerNorStormsIt)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetMinutes(10);
    clock.now -= 3 * 24 * 60 * kMinute;
    ChangeTimerTick();  // the timer came after 10 minutes, but the clock says earlier
    EXPECT_EQ(engine.CurrentID(), 0);
    EXPECT_EQ(timer.interval, 10u * 60000u);
    clock.now += 10 * kMinute;
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 1);

    clock.now += 100 * 24 * 60 * kMinute;  // and far forward
    ChangeTimerTick();
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 2);
}

}  // namespace
}  // namespace tapistro::test
