// The apply queue's order on its own, with a scripted engine: one drawing at a time, the
// requests made meanwhile once after it in the order they came, a held queue that merges
// unattended requests, failures raised once the next request has begun, and a drawing on a
// thread whose end comes back through the poster.
#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestPoster.h"
#include "engine/work/ApplyQueue.h"
#include "engine/work/DrawThread.h"

namespace tapistro::test {
namespace {

using Kind = TApplyRequest::Kind;

// A drawing of picture `id`; a picture of a negative ID is damaged, and the operation goes
// on with the next one, as a change passes over a picture that cannot be read.
struct TJob {
    int id = 0;
};
struct TResult {
    int drawn = 0;
    std::thread::id drawnOn;
    std::exception_ptr error;
};

TResult Draw(const TJob& job)
{
    return {job.id, std::this_thread::get_id(), nullptr};
}

// The engine's part: a request names its picture (Apply's `id`, a tick the picture 100); ID
// 0 draws nothing, and a failing ID fails where the test says.
class TScriptedSteps final : public TApplySteps<TJob, TResult> {
public:
    std::optional<TJob> BeginApply(const TApplyRequest& request) override
    {
        const int id = request.kind == Kind::Apply ? request.id : 100 + static_cast<int>(request.kind);
        begun.push_back(id);
        if (id == failsToBegin) throw std::runtime_error("begin");
        if (id == 0) return std::nullopt;
        applying_ = true;
        return TJob{id};
    }
    std::optional<TJob> FinishDraw(TResult result) override
    {
        applying_ = false;
        if (result.error) std::rethrow_exception(result.error);
        drawn.push_back(result.drawn);
        if (result.drawn == failsToRecord) throw std::runtime_error("record");
        if (result.drawn < 0) {
            applying_ = true;
            return TJob{-result.drawn};
        }
        return std::nullopt;
    }
    bool Applying() const noexcept override { return applying_; }

    std::vector<int> begun;
    std::vector<int> drawn;
    int failsToBegin = -1000;
    int failsToRecord = -1000;

private:
    bool applying_ = false;
};

// Keeps each job until the test lets it draw; the first starts may fail, as when the system
// has no thread to give.
class THeldRunner final : public TJobRunner<TJob> {
public:
    void Start(TJob job) override
    {
        if (startsToFail > 0) {
            --startsToFail;
            throw std::runtime_error("no thread");
        }
        held.push_back(job);
    }
    std::vector<TJob> held;
    int startsToFail = 0;
};

class ApplyQueueTest : public ::testing::Test {
protected:
    // Draws the held jobs one after another until none is left.
    void DrawAll()
    {
        while (!runner.held.empty()) {
            const TJob job = runner.held.front();
            runner.held.erase(runner.held.begin());
            queue.DrawFinished(Draw(job));
        }
    }

    TScriptedSteps steps;
    THeldRunner runner;
    TApplyQueueOf<TJob, TResult> queue{steps, runner};
};

TEST_F(ApplyQueueTest, RequestsDuringADrawingRunOnceAfterItInOrder)
{
    queue.Post({Kind::Apply, 3});
    ASSERT_TRUE(queue.Busy());
    queue.Post({Kind::Apply, -2});  // damaged: the operation goes on with 2
    queue.Post({Kind::Apply, 0});   // nothing to draw
    queue.Post({Kind::Apply, 1});
    EXPECT_EQ(runner.held.size(), 1u) << "nothing else draws meanwhile";
    EXPECT_EQ(queue.Waiting(), 3u);
    DrawAll();
    EXPECT_EQ(steps.begun, (std::vector<int>{3, -2, 0, 1}));
    EXPECT_EQ(steps.drawn, (std::vector<int>{3, -2, 2, 1}));
    EXPECT_FALSE(queue.Busy());
    EXPECT_EQ(queue.Waiting(), 0u);
}

// Held until the window's list is there: the timer's ticks, a wake and a redraw merge with
// one of their kind that waits; each of the user's requests is kept.
TEST_F(ApplyQueueTest, AHeldQueueMergesUnattendedRequestsAndKeepsTheUsers)
{
    const int tick = 100 + static_cast<int>(Kind::TimerTick);
    const int wake = 100 + static_cast<int>(Kind::Resumed);
    const int redraw = 100 + static_cast<int>(Kind::Redraw);
    const int change = 100 + static_cast<int>(Kind::Change);
    queue.Hold();
    for (const TApplyRequest& request :
         {TApplyRequest{Kind::TimerTick}, TApplyRequest{Kind::Change}, TApplyRequest{Kind::TimerTick},
          TApplyRequest{Kind::Resumed}, TApplyRequest{Kind::Apply, 3}, TApplyRequest{Kind::Apply, 3},
          TApplyRequest{Kind::Redraw}, TApplyRequest{Kind::Resumed}, TApplyRequest{Kind::Redraw},
          TApplyRequest{Kind::Change}})
        queue.Post(request);
    EXPECT_FALSE(queue.Busy());
    EXPECT_TRUE(steps.begun.empty());
    queue.Release();
    DrawAll();
    EXPECT_EQ(steps.drawn, (std::vector<int>{tick, change, wake, 3, 3, redraw, change}));
    queue.Post({Kind::TimerTick});
    queue.Post({Kind::TimerTick});
    DrawAll();
    EXPECT_EQ(steps.drawn.size(), 9u) << "released, every tick runs";
}

// A failure of any step is raised once the requests that wait have begun, so it never stops
// the queue; a runner that cannot start ends its operation with that failure.
TEST_F(ApplyQueueTest, AFailureIsRaisedAndTheNextRequestStillRuns)
{
    struct Case {
        const char* what;
        int failsToBegin = -1000;
        int failsToRecord = -1000;
        int startsToFail = 0;
    };
    const Case cases[] = {
        {"the begin fails", 1, -1000, 0},
        {"the record fails", -1000, 1, 0},
        {"the runner cannot start", -1000, -1000, 1},
    };
    for (const Case& c : cases) {
        TScriptedSteps caseSteps;
        THeldRunner caseRunner;
        TApplyQueueOf<TJob, TResult> caseQueue{caseSteps, caseRunner};
        caseSteps.failsToBegin = c.failsToBegin;
        caseSteps.failsToRecord = c.failsToRecord;
        caseRunner.startsToFail = c.startsToFail;
        caseQueue.Hold();
        caseQueue.Post({Kind::Apply, 1});
        caseQueue.Post({Kind::Apply, 2});
        try {
            caseQueue.Release();
            ASSERT_EQ(caseRunner.held.size(), 1u) << c.what;
            const TJob first = caseRunner.held.front();
            caseRunner.held.clear();
            caseQueue.DrawFinished(Draw(first));
            ADD_FAILURE() << c.what << ": nothing raised";
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(caseSteps.begun, (std::vector<int>{1, 2})) << c.what;
        ASSERT_EQ(caseRunner.held.size(), 1u) << c.what;
        EXPECT_EQ(caseRunner.held.front().id, 2) << c.what;
        EXPECT_TRUE(caseQueue.Busy()) << c.what;
        EXPECT_TRUE(caseSteps.Applying()) << c.what;
    }
}

// The drawing runs on a thread of its own; its end comes back through the poster, and only
// then does the next request begin.
TEST(ApplyQueueOnAThread, EachDrawingEndsThroughThePosterBeforeTheNextBegins)
{
    TTestPoster engineThread;
    TScriptedSteps steps;
    std::optional<TApplyQueueOf<TJob, TResult>> queue;
    TRunnerThread<TJob, TResult> drawThread(Draw, [&] { queue->DrawFinished(drawThread.TakeResult()); });
    queue.emplace(steps, drawThread);
    drawThread.PostTo(engineThread.Poster());
    queue->Post({Kind::Apply, 1});
    queue->Post({Kind::Apply, 2});
    EXPECT_EQ(steps.begun, (std::vector<int>{1}));
    ASSERT_TRUE(engineThread.RunNext());
    EXPECT_EQ(steps.drawn, (std::vector<int>{1}));
    EXPECT_EQ(steps.begun, (std::vector<int>{1, 2}));
    ASSERT_TRUE(engineThread.RunNext());
    EXPECT_EQ(steps.drawn, (std::vector<int>{1, 2}));
    EXPECT_FALSE(queue->Busy());
    EXPECT_TRUE(engineThread.Idle());
}

}  // namespace
}  // namespace tapistro::test
