// The queue the window applies pictures through: one drawing at a time, held here by the
// test; requests made meanwhile run once after it, in the order they came.
#include <windows.h>

#include "EngineFixture.h"
#include "engine/work/ApplyQueue.h"
#include "storage/FileIO.h"
#include "storage/StorageErrors.h"
#include "storage/TextConv.h"

namespace tapistro::test {
namespace {

using Kind = TApplyRequest::Kind;

// Keeps each job until the test lets it draw.
class THeldRunner : public TDrawRunner {
public:
    void Start(TDrawJob job) override { held.push_back(std::move(job)); }
    std::vector<TDrawJob> held;
};

class ApplyQueueTest : public EngineTest {
protected:
    // Draws the one job the runner holds, hands its result back, and gives the picture
    // current afterwards.
    std::int32_t DrawHeld()
    {
        EXPECT_EQ(runner.held.size(), 1u);
        if (runner.held.empty()) return -1;
        const TDrawJob job = std::move(runner.held.front());
        runner.held.clear();
        queue.DrawFinished(DrawWallpaper(job));
        return engine.CurrentID();
    }

    // Draws the jobs one after another until the queue has none left; the picture current
    // after each.
    std::vector<std::int32_t> DrawAll(TApplyQueue& applies, const TWallpaperEngine& drawn)
    {
        std::vector<std::int32_t> current;
        while (!runner.held.empty()) {
            const TDrawJob job = std::move(runner.held.front());
            runner.held.clear();
            applies.DrawFinished(DrawWallpaper(job));
            current.push_back(drawn.CurrentID());
        }
        return current;
    }

    // The program started anew on the same data folder, as far as the engine goes.
    struct Start {
        explicit Start(ApplyQueueTest& test)
            : engine(listener, timer, {test.dataFolder, &test.clock, u"C:\\Tapistro.exe"})
        {
            listener.engine = &engine;
            engine.LoadSettings();
            engine.RebuildList();
        }
        TFakeListener listener;
        TFakeTimer timer;
        TWallpaperEngine engine;
    };

    THeldRunner runner;
    TApplyQueue queue{engine, runner};
};

TEST_F(ApplyQueueTest, RequestsDuringADrawingRunOnceAfterItInOrder)
{
    AddPictures({u"a.png", u"b.png", u"c.png", u"d.png"});
    engine.SetFlag(TEngineOption::Random, false);
    queue.Post({Kind::Apply, 3});
    ASSERT_TRUE(queue.Busy());
    queue.Post({Kind::Change});
    queue.Post({Kind::Apply, 1});
    queue.Post({Kind::Previous});
    EXPECT_EQ(runner.held.size(), 1u) << "nothing else draws meanwhile";
    EXPECT_EQ(queue.Waiting(), 3u);
    EXPECT_EQ(engine.CurrentID(), 0) << "nothing is recorded before its drawing ends";

    std::vector<std::int32_t> applied;
    while (!runner.held.empty())
        applied.push_back(DrawHeld());
    EXPECT_EQ(applied, (std::vector<std::int32_t>{3, 4, 1, 4}));
    EXPECT_FALSE(queue.Busy());
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_EQ(listener.currentChanges, 4);
    EXPECT_EQ(StoredText(u"Main", u"History"), u"3,4,1");
}

// The window holds the queue until its list is there: what was asked for meanwhile runs
// then, in order.
TEST_F(ApplyQueueTest, HeldRequestsRunInOrderOnceReleased)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetFlag(TEngineOption::Random, false);
    queue.Hold();
    queue.Post({Kind::Apply, 2});
    queue.Post({Kind::Change});
    EXPECT_FALSE(queue.Busy());
    EXPECT_TRUE(runner.held.empty());
    EXPECT_EQ(queue.Waiting(), 2u);

    queue.Release();
    EXPECT_EQ(DrawHeld(), 2);
    EXPECT_EQ(DrawHeld(), 3);
    EXPECT_EQ(queue.Waiting(), 0u);
    queue.Post({Kind::Apply, 1});
    EXPECT_EQ(DrawHeld(), 1) << "a request after the release begins at once";
}

// A held queue merges the timer's ticks (and a wake, and a redraw) with one of their kind
// that waits already, so a slow first list does not pile up a tick a second. What the
// user asked for meanwhile, a row or a press of "next", is each still done.
TEST_F(ApplyQueueTest, AHeldQueueMergesTicksButKeepsEveryRequestOfTheUser)
{
    AddPictures({u"a.png", u"b.png", u"c.png"});
    engine.SetFlag(TEngineOption::Random, false);
    RunTimer();
    clock.now += 10 * 60;  // the change is due
    queue.Hold();
    for (const TApplyRequest& request :
         {TApplyRequest{Kind::TimerTick}, TApplyRequest{Kind::Change}, TApplyRequest{Kind::TimerTick},
          TApplyRequest{Kind::Apply, 3}, TApplyRequest{Kind::Apply, 3}, TApplyRequest{Kind::TimerTick},
          TApplyRequest{Kind::Change}})
        queue.Post(request);
    EXPECT_EQ(queue.Waiting(), 5u) << "one tick, two changes, two rows";
    queue.Release();
    EXPECT_EQ(DrawAll(queue, engine), (std::vector<std::int32_t>{1, 2, 3, 3, 1}));
}

// At start the queue is held until the list is there, while an overdue timer ticks every
// second; "/c" comes with the list. Whichever comes first, the start makes one change,
// and the timer counts anew from it. A row the user applied meanwhile is still applied,
// and is the start's change.
TEST_F(ApplyQueueTest, AnOverdueTimeAndTheChangeAtStartMakeOneChange)
{
    AddPictures({u"a.png", u"b.png", u"c.png", u"d.png"});
    engine.SetFlag(TEngineOption::Random, false);
    RunTimer();  // every 5 minutes
    const std::string stored = SettingsBytes();
    const TApplyRequest tick{Kind::TimerTick}, atStart{Kind::ChangeAtStart};
    struct Case {
        const char* what;
        std::vector<TApplyRequest> held;
        std::vector<std::int32_t> applied;
    };
    const Case cases[] = {
        {"ticks, then /c", {tick, tick, tick, atStart}, {1}},
        {"/c among the ticks", {tick, atStart, tick}, {1}},
        {"/c alone", {atStart}, {1}},
        {"a row applied among the ticks", {tick, {Kind::Apply, 3}, tick, tick, atStart}, {1, 3}},
        {"rows applied before a tick", {{Kind::Apply, 2}, tick, {Kind::Apply, 4}, atStart}, {2, 4}},
    };
    for (const Case& c : cases) {
        WriteFileBytes(Settings(), stored);
        clock.now += 2 * 60 * 60;  // the stored next change has passed
        Start start(*this);
        TApplyQueue startQueue{start.engine, runner};
        startQueue.Hold();
        for (const TApplyRequest& request : c.held)
            startQueue.Post(request);
        startQueue.Release();
        EXPECT_EQ(DrawAll(startQueue, start.engine), c.applied) << c.what;
        EXPECT_EQ(start.engine.NextChangeTime(), clock.now + 5 * 60) << c.what;
    }
}

// A damaged picture is passed over within the same request, and the timer stays off until
// the change has ended.
TEST_F(ApplyQueueTest, AChangeTriesTheNextPictureAndHoldsTheTimerUntilItEnds)
{
    AddPictures({u"a.png", u"bad.png", u"c.png"});
    engine.SetFlag(TEngineOption::Random, false);
    ASSERT_TRUE(ApplyWallpaper(1));
    RunTimer();
    queue.Post({Kind::Change});
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(DrawHeld(), 1) << "the damaged picture changed nothing";
    EXPECT_TRUE(queue.Busy()) << "the change goes on with the next picture";
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(DrawHeld(), 3);
    EXPECT_FALSE(queue.Busy());
    EXPECT_TRUE(timer.running);
    EXPECT_EQ(timer.starts, 1) << "the countdown starts anew once, after the change";
}

// A failure is reported once the next request has begun, so it never stops the queue.
TEST_F(ApplyQueueTest, AFailedRecordIsRaisedAndTheNextRequestStillRuns)
{
    AddPictures({u"a.png", u"b.png"});
    queue.Post({Kind::Apply, 1});
    queue.Post({Kind::Apply, 2});
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_READONLY);
    const TDrawJob first = std::move(runner.held.front());
    runner.held.clear();
    EXPECT_THROW(queue.DrawFinished(DrawWallpaper(first)), EWideError);
    SetFileAttributesW(ToWide(Settings()).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(engine.CurrentID(), 0);
    EXPECT_EQ(DrawHeld(), 2);
    EXPECT_FALSE(engine.Applying());
}

}  // namespace
}  // namespace tapistro::test
