#include "EngineFixture.h"
#include "engine/SettingsFile.h"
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

    void AddPictures(std::initializer_list<std::u16string_view> names)
    {
        for (std::u16string_view name : names) {
            const bool bad = name.find(u"bad") != std::u16string_view::npos;
            engine.AddWallpaperFile(bad ? MakeFile(u"pics\\" + std::u16string(name))
                                        : CopyPicture(TestPicture("pngsuite/png/basn2c08.png"),
                                                      u"pics\\" + std::u16string(name)));
        }
        engine.ReloadWallpaperList();
    }

    void TypeMinutes(std::u16string_view text)
    {
        host.minutes = std::u16string(text);
        engine.MinutesChanged();
    }

    void ClickTimerBox()
    {
        host.timerBox = !host.timerBox;
        engine.ChangeOnTimerChanged();
    }
};

TEST_F(ScheduleTest, ListOrderGoesOnFromTheCurrentPictureAndWraps)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.ApplyWallpaper(2);  // B
    engine.ChangeWallpaper();
    EXPECT_EQ(engine.FCurrentID, 3);
    EXPECT_EQ(host.selectedRow, 2u);
    engine.ChangeWallpaper();
    EXPECT_EQ(engine.FCurrentID, 1);
    EXPECT_EQ(host.selectedRow, 0u);
    EXPECT_EQ(StoredNumber(u"CurrentID"), 1);

    engine.RemoveWallpapers({1});  // the current picture leaves the list: start from the first row
    engine.ChangeWallpaper();
    EXPECT_EQ(engine.FCurrentID, 2);
}

// Damaged pictures are passed over in silence, in either order, so the slideshow goes on.
TEST_F(ScheduleTest, PicturesThatCannotBeAppliedArePassedOver)
{
    AddPictures({u"a.png", u"bad.png", u"c.png", u"bad2.png"});
    engine.ApplyWallpaper(1);
    engine.ChangeWallpaper();
    EXPECT_EQ(engine.FCurrentID, 3);
    EXPECT_EQ(host.selectedRow, 2u);
    EXPECT_EQ(StoredNumber(u"CurrentID"), 3);
    engine.ChangeWallpaper();  // past the damaged last row, wrapping
    EXPECT_EQ(engine.FCurrentID, 1);

    host.random = true;
    for (int change = 0; change < 6; ++change) {
        const std::int32_t before = engine.FCurrentID;
        engine.ChangeWallpaper();
        EXPECT_EQ(engine.FCurrentID, before == 1 ? 3 : 1) << "change " << change;
    }
}

TEST_F(ScheduleTest, WhenNoOtherPictureCanBeAppliedNothingChanges)
{
    AddPictures({u"a.png", u"bad.png", u"bad2.png"});
    engine.ApplyWallpaper(1);
    const std::string wallpaper = ReadFileBytes(engine.WallpaperPath());
    const int changes = host.currentChanges;
    for (bool random : {false, true}) {
        host.random = random;
        EXPECT_NO_THROW(engine.ChangeWallpaper());
        EXPECT_EQ(engine.FCurrentID, 1);
        EXPECT_EQ(StoredNumber(u"CurrentID"), 1);
    }
    EXPECT_EQ(ReadFileBytes(engine.WallpaperPath()), wallpaper);
    EXPECT_EQ(host.currentChanges, changes);
}

// The list draws the current picture's row bold: it is told after every apply, also one
// aimed at a single picture (a double-click), and not after a failed one.
TEST_F(ScheduleTest, EveryApplyTellsTheListTheCurrentPicture)
{
    AddPictures({u"a.png", u"bad.png", u"c.png"});
    engine.ApplyWallpaper(3);
    EXPECT_EQ(host.currentChanges, 1);
    EXPECT_FALSE(engine.ApplyWallpaper(2));
    EXPECT_EQ(host.currentChanges, 1);
    engine.ChangeWallpaper();
    EXPECT_EQ(host.currentChanges, 2);
}

TEST_F(ScheduleTest, RandomOrderNeverRepeatsTheCurrentPicture)
{
    AddPictures({u"a.png", u"b.png"});
    host.random = true;
    engine.ApplyWallpaper(1);
    for (std::int32_t expected : {2, 1, 2, 1}) {
        engine.ChangeWallpaper();
        EXPECT_EQ(engine.FCurrentID, expected);
    }
}

TEST_F(ScheduleTest, NothingToChangeLeavesEverything)
{
    host.random = true;
    engine.ChangeWallpaper();  // empty list
    EXPECT_EQ(engine.FCurrentID, 0);
    AddPictures({u"a.png"});
    engine.ChangeWallpaper();  // the one picture is not current: it is applied
    EXPECT_EQ(engine.FCurrentID, 1);
    host.selectedRow.reset();
    host.timerOn = true;
    engine.ChangeWallpaper();  // it is current now: nothing happens
    EXPECT_EQ(host.selectedRow, std::nullopt);
    EXPECT_EQ(host.timerStarts, 0);
}

TEST_F(ScheduleTest, TimerTickChangesAndStartsTheNextInterval)
{
    AddPictures({u"a.png", u"b.png"});
    host.timerOn = true;
    engine.ChangeTimerTick();
    EXPECT_EQ(engine.FCurrentID, 1);
    EXPECT_TRUE(host.timerOn);
    EXPECT_EQ(host.timerStarts, 1);  // at the end of the tick; the apply found it off

    // A change that fails with an error still leaves the timer running.
    ASSERT_TRUE(DeleteFileW(ToWide(engine.WallpaperPath()).c_str()));
    MakeFolder(u"data\\wallpaper.bmp");
    EXPECT_THROW(engine.ChangeTimerTick(), EWideError);
    EXPECT_TRUE(host.timerOn);
}

TEST_F(ScheduleTest, TimerBoxSetsThirtyMinutesAndClearsToZero)
{
    ClickTimerBox();
    EXPECT_EQ(host.minutes, u"30");
    EXPECT_TRUE(host.minutesEnabled);
    EXPECT_TRUE(host.timerOn);
    EXPECT_EQ(host.interval, 30 * kMinute);
    EXPECT_EQ(StoredNumber(u"ChgTime"), 30);

    ClickTimerBox();
    EXPECT_EQ(host.minutes, u"0");
    EXPECT_FALSE(host.minutesEnabled);
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(StoredNumber(u"ChgTime"), 0);

    // With the text already "30" no change event comes, but the box still stores 30.
    host.minutes = u"30";
    ClickTimerBox();
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(StoredNumber(u"ChgTime"), 30);
}

TEST_F(ScheduleTest, MinutesTextDecidesTheTimer)
{
    host.timerBox = true;
    struct Case {
        std::u16string_view typed, shown;
        bool on;
        std::int32_t stored;
    };
    const Case cases[] = {
        {u"45", u"45", true, 45},      {u"0", u"0", false, 0},    {u"1000", u"720", true, 720},
        {u"abc", u"abc", false, 0},    {u"", u"", false, 0},      {u"720", u"720", true, 720},
        {u"-3", u"-3", false, 0},      {u"1", u"1", true, 1},
    };
    for (const Case& c : cases) {
        TypeMinutes(c.typed);
        const std::string label(c.typed.begin(), c.typed.end());
        EXPECT_EQ(host.minutes, c.shown) << label;
        EXPECT_EQ(host.timerOn, c.on) << label;
        EXPECT_EQ(StoredNumber(u"ChgTime"), c.stored) << label;
        if (c.on) {
            EXPECT_EQ(host.interval, static_cast<std::uint32_t>(c.stored) * kMinute) << label;
        }
        EXPECT_TRUE(host.timerBox);
        EXPECT_FALSE(engine.FLoading);
    }
}

TEST_F(ScheduleTest, EveryAcceptedMinutesValueRestartsTheCountdown)
{
    TypeMinutes(u"10");
    TypeMinutes(u"10");
    EXPECT_EQ(host.timerStarts, 2);
}

TEST_F(ScheduleTest, ChangeNowRestartsARunningTimer)
{
    AddPictures({u"a.png", u"b.png"});
    TypeMinutes(u"5");
    const int starts = host.timerStarts;
    engine.ChangeWallpaper();
    EXPECT_EQ(host.timerStarts, starts + 1);
    EXPECT_TRUE(host.timerOn);
}

TEST_F(ScheduleTest, HandlersDoNothingWhileLoading)
{
    const std::string before = SettingsBytes();
    engine.FLoading = true;
    host.timerBox = true;
    engine.ChangeOnTimerChanged();
    host.minutes = u"45";
    engine.MinutesChanged();
    host.random = false;
    engine.RandomChanged();
    host.runBox = true;
    engine.RunOnStartupChanged();
    engine.ChangeOnStartupChanged();
    EXPECT_EQ(SettingsBytes(), before);
    EXPECT_FALSE(host.timerOn);
    EXPECT_EQ(host.minutes, u"45");
}

TEST_F(ScheduleTest, RandomBoxAndPlacementAreStored)
{
    host.random = false;
    engine.RandomChanged();
    EXPECT_EQ(StoredText(u"Main", u"Random"), u"0");
    host.random = true;
    engine.RandomChanged();
    EXPECT_EQ(StoredText(u"Main", u"Random"), u"1");

    host.placement = 2;
    engine.FLoading = true;  // the placement box stores whatever the flag says
    engine.PlacementChanged();
    EXPECT_EQ(StoredNumber(u"Pos"), 2);
}

}  // namespace
}  // namespace tapistro::test
