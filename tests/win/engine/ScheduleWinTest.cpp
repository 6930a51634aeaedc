#include <functional>
#include <utility>

#include "EngineFixture.h"
#include "engine/settings/SettingsFile.h"
#include "storage/FileIO.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

constexpr std::uint32_t kMinute = 60000;

class ScheduleTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        WriteFileBytes(Settings(), SettingsSeedBytes());
    }

    void ClickTimerBox() { engine.SetChangeOnTimer(!engine.Options().changeOnTimer); }
};

TEST_F(ScheduleTest, ListOrderGoesOnFromTheCurrentPictureAndWraps)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    ApplyWallpaper(2);  // B
    ChangeWallpaper();
    EXPECT_EQ(engine.CurrentID(), 3);
    EXPECT_EQ(listener.selectedRow, 2u);
    ChangeWallpaper();
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_EQ(listener.selectedRow, 0u);
    EXPECT_EQ(StoredNumber(u"CurrentID"), 1);

    engine.RemoveWallpapers({1});  // the current picture leaves the list: start from the first row
    ChangeWallpaper();
    EXPECT_EQ(engine.CurrentID(), 2);
}

// Damaged pictures are passed over in silence, in either order, so the slideshow goes on.
TEST_F(ScheduleTest, PicturesThatCannotBeAppliedArePassedOver)
{
    AddPictures({u"a.png", u"bad.png", u"c.png", u"bad2.png"});
    ApplyWallpaper(1);
    ChangeWallpaper();
    EXPECT_EQ(engine.CurrentID(), 3);
    EXPECT_EQ(listener.selectedRow, 2u);
    EXPECT_EQ(StoredNumber(u"CurrentID"), 3);
    ChangeWallpaper();  // past the damaged last row, wrapping
    EXPECT_EQ(engine.CurrentID(), 1);

    engine.SetFlag(TEngineOption::Random, true);
    for (int change = 0; change < 6; ++change) {
        const std::int32_t before = engine.CurrentID();
        ChangeWallpaper();
        EXPECT_EQ(engine.CurrentID(), before == 1 ? 3 : 1) << "change " << change;
    }
}

TEST_F(ScheduleTest, WhenNoOtherPictureCanBeAppliedNothingChanges)
{
    AddPictures({u"a.png", u"bad.png", u"bad2.png"});
    ApplyWallpaper(1);
    const std::string wallpaper = ReadFileBytes(engine.WallpaperPath());
    const int changes = listener.currentChanges;
    for (bool random : {false, true}) {
        engine.SetFlag(TEngineOption::Random, random);
        EXPECT_NO_THROW(ChangeWallpaper());
        EXPECT_EQ(engine.CurrentID(), 1);
        EXPECT_EQ(StoredNumber(u"CurrentID"), 1);
    }
    EXPECT_EQ(ReadFileBytes(engine.WallpaperPath()), wallpaper);
    EXPECT_EQ(listener.currentChanges, changes);
}

// A change that finds nothing it can apply still puts the list's selection back on the
// current picture's row, as one that applies does, whichever way it came.
TEST_F(ScheduleTest, AChangeThatAppliesNothingSelectsTheCurrentRowAgain)
{
    AddPictures({u"a.png", u"bad.png", u"gone.png"});
    ASSERT_TRUE(DeleteFileW(ToWide(Scratch(u"pics\\gone.png")).c_str()));
    ApplyWallpaper(1);
    engine.SetMinutes(5);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"change now", [&] { ChangeWallpaper(); }},
        {"previous at the oldest", [&] { ShowPreviousPicture(); }},
        {"the timer's change",
         [&] {
             clock.now += 5 * 60;
             ChangeTimerTick();
         }},
    };
    for (bool random : {false, true}) {
        engine.SetFlag(TEngineOption::Random, random);
        for (const auto& [name, change] : changes) {
            listener.selectedRow = 2u;  // the user's selection on another row
            change();
            EXPECT_EQ(engine.CurrentID(), 1) << name;
            EXPECT_EQ(listener.selectedRow, 0u) << name << (random ? ", at random" : ", in list order");
        }
    }
}

// The list draws the current picture's row bold: it is told after every apply, also one
// aimed at a single picture (a double-click), and not after a failed one.
TEST_F(ScheduleTest, EveryApplyTellsTheListTheCurrentPicture)
{
    AddPictures({u"a.png", u"bad.png", u"c.png"});
    ApplyWallpaper(3);
    EXPECT_EQ(listener.currentChanges, 1);
    EXPECT_FALSE(ApplyWallpaper(2));
    EXPECT_EQ(listener.currentChanges, 1);
    ChangeWallpaper();
    EXPECT_EQ(listener.currentChanges, 2);
}

TEST_F(ScheduleTest, RandomOrderNeverRepeatsTheCurrentPicture)
{
    AddPictures({u"a.png", u"b.png"});
    engine.SetFlag(TEngineOption::Random, true);
    ApplyWallpaper(1);
    for (std::int32_t expected : {2, 1, 2, 1}) {
        ChangeWallpaper();
        EXPECT_EQ(engine.CurrentID(), expected);
    }
}

TEST_F(ScheduleTest, NothingToChangeLeavesEverything)
{
    engine.SetFlag(TEngineOption::Random, true);
    ChangeWallpaper();  // empty list
    EXPECT_EQ(engine.CurrentID(), 0);
    AddPictures({u"a.png"});
    ChangeWallpaper();  // the one picture is not current: it is applied
    EXPECT_EQ(engine.CurrentID(), 1);
    engine.SetMinutes(5);
    listener.selectedRow.reset();
    const int starts = timer.starts;
    ChangeWallpaper();  // it is current now: nothing happens but the selection's return
    EXPECT_EQ(listener.selectedRow, 0u);
    EXPECT_EQ(timer.starts, starts);
}

TEST_F(ScheduleTest, TimerTickChangesAndStartsTheNextInterval)
{
    AddPictures({u"a.png", u"b.png"});
    engine.SetMinutes(5);
    timer.starts = 0;
    clock.now += 5 * 60;
    ChangeTimerTick();
    EXPECT_EQ(engine.CurrentID(), 1);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.starts, 1);  // at the end of the tick; the apply found it off
    EXPECT_EQ(timer.interval, 5 * kMinute);

    // A change that fails with an error still leaves the timer running.
    ASSERT_TRUE(DeleteFileW(ToWide(engine.WallpaperPath()).c_str()));
    MakeFolder(u"data\\wallpaper.bmp");
    clock.now += 5 * 60;
    EXPECT_THROW(ChangeTimerTick(), EWideError);
    EXPECT_TRUE(timer.running);
    EXPECT_TRUE(engine.TimerRunning());
}

// A change that applies nothing still counts the interval anew: the file keeps the new
// time, or a restart would find the old one passed and change at once.
TEST_F(ScheduleTest, AChangeThatAppliesNothingStoresTheRestartedCountdown)
{
    AddPictures({u"a.png", u"bad.png"});
    ApplyWallpaper(1);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"the timer's change", [&] { ChangeTimerTick(); }},
        {"change now", [&] { ChangeWallpaper(); }},
    };
    for (const auto& [name, change] : changes) {
        engine.SetMinutes(5);
        clock.now += 7 * 60;
        change();
        EXPECT_EQ(engine.CurrentID(), 1) << name;
        EXPECT_EQ(engine.NextChangeTime(), clock.now + 5 * 60) << name;
        EXPECT_EQ(StoredText(u"Main", u"NextChange"), FormatClockTime(clock.now + 5 * 60)) << name;
    }
}

TEST_F(ScheduleTest, TimerBoxSetsThirtyMinutesAndClearsToZero)
{
    ClickTimerBox();
    ASSERT_TRUE(listener.shown);
    EXPECT_TRUE(listener.shown->changeOnTimer);
    EXPECT_EQ(listener.shown->minutes, 30);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, 30 * kMinute);
    EXPECT_EQ(StoredNumber(u"ChgTime"), 30);

    ClickTimerBox();
    EXPECT_FALSE(listener.shown->changeOnTimer);
    EXPECT_EQ(listener.shown->minutes, 0);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(StoredNumber(u"ChgTime"), 0);
}

// The box's texts become these numbers by DecideMinutes.
TEST_F(ScheduleTest, MinutesDecideTheTimer)
{
    ClickTimerBox();
    struct Case {
        std::int32_t set, shown;
        bool on;
        std::int32_t stored;
    };
    const Case cases[] = {
        {45, 45, true, 45},    {0, 0, false, 0},  {1000, 720, true, 720},
        {720, 720, true, 720}, {-3, 0, false, 0}, {1, 1, true, 1},
    };
    for (const Case& c : cases) {
        engine.SetMinutes(c.set);
        const std::string label = std::to_string(c.set);
        EXPECT_EQ(listener.shown->minutes, c.shown) << label;
        EXPECT_EQ(timer.running, c.on) << label;
        EXPECT_EQ(StoredNumber(u"ChgTime"), c.stored) << label;
        if (c.on) {
            EXPECT_EQ(timer.interval, static_cast<std::uint32_t>(c.stored) * kMinute) << label;
        }
        EXPECT_TRUE(listener.shown->changeOnTimer);
    }
}

TEST_F(ScheduleTest, EveryAcceptedMinutesValueRestartsTheCountdown)
{
    engine.SetMinutes(10);
    engine.SetMinutes(10);
    EXPECT_EQ(timer.starts, 2);
}

TEST_F(ScheduleTest, ChangeNowRestartsARunningTimer)
{
    AddPictures({u"a.png", u"b.png"});
    engine.SetMinutes(5);
    const int starts = timer.starts;
    ChangeWallpaper();
    EXPECT_EQ(timer.starts, starts + 1);
    EXPECT_TRUE(timer.running);
}

TEST_F(ScheduleTest, RandomAndPlacementAreShownAndStored)
{
    engine.SetFlag(TEngineOption::Random, false);
    EXPECT_FALSE(listener.shown->random);
    EXPECT_EQ(StoredText(u"Main", u"Random"), u"0");
    engine.SetFlag(TEngineOption::Random, true);
    EXPECT_TRUE(listener.shown->random);
    EXPECT_EQ(StoredText(u"Main", u"Random"), u"1");

    engine.SetPlacement(TPlacement::Tile);
    EXPECT_EQ(listener.shown->placement, TPlacement::Tile);
    EXPECT_EQ(StoredNumber(u"Pos"), 2);
}

// The listener hears which option changed; a setter that changes two tells both.
TEST_F(ScheduleTest, TheListenerIsToldWhichOptionChanged)
{
    using enum TEngineOption;
    struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<TEngineOption> told;
    };
    const Case cases[] = {
        {"the load", [&] { engine.LoadSettings(); }, {All}},
        {"placement", [&] { engine.SetPlacement(TPlacement::Fit); }, {Placement}},
        {"random", [&] { engine.SetFlag(TEngineOption::Random, false); }, {Random}},
        {"picture per monitor", [&] { engine.SetFlag(TEngineOption::PicturePerMonitor, true); }, {PicturePerMonitor}},
        {"lock screen", [&] { engine.SetFlag(TEngineOption::LockScreen, true); }, {LockScreen}},
        {"match shapes", [&] { engine.SetFlag(TEngineOption::MatchShapes, true); }, {MatchShapes}},
        {"keep subject", [&] { engine.SetFlag(TEngineOption::KeepSubject, true); }, {KeepSubject}},
        {"timer box", [&] { ClickTimerBox(); }, {ChangeOnTimer, Minutes}},
        {"minutes", [&] { engine.SetMinutes(45); }, {Minutes}},
        {"pause", [&] { engine.SetPaused(true); }, {Paused}},
        {"change box", [&] { engine.SetChangeOnStartup(true); }, {ChangeOnStartup}},
        {"run box, unticking the change box", [&] { engine.SetRunOnStartup(false); }, {RunOnStartup, ChangeOnStartup}},
        {"run box", [&] { engine.SetRunOnStartup(true); }, {RunOnStartup}},
    };
    for (const Case& c : cases) {
        listener.told.clear();
        c.set();
        EXPECT_EQ(listener.told, c.told) << c.what;
    }
}

// A write that fails keeps what the user chose: the program goes on with it, and the
// controls show it.
TEST_F(ScheduleTest, AFailedWriteKeepsTheChosenOption)
{
    ASSERT_TRUE(SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(engine.SetMinutes(15), EWideError);
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.interval, 15 * kMinute);
    EXPECT_EQ(listener.shown->minutes, 15);
    EXPECT_THROW(engine.SetFlag(TEngineOption::Random, false), EWideError);
    EXPECT_FALSE(engine.Options().random);
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace tapistro::test
