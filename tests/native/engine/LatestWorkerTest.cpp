// Work done behind the caller (the deck's, the shapes' and the settings' writes, the
// preview's decodes): on a thread of its own, the newest of the work waiting, and what waits
// still done at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "TestThreads.h"
#include "ThreadStarts.h"
#include "engine/threads/LatestWorker.h"

namespace tapistro {
namespace {

// How long a write is held at most: the test lets it go long before, unless the write runs
// on the test's own thread, where it would wait forever otherwise.
constexpr std::chrono::seconds kBound{10};

class TWrites {
public:
    void Add(int write)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        writes_.push_back(write);
    }
    std::vector<int> Writes()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return writes_;
    }

private:
    std::mutex mutex_;
    std::vector<int> writes_;
};

// While the first write runs (held until the test lets it go), those handed over replace
// one another: the newest is written next, and Wait returns only once it is done.
TEST(LatestWorker, WritesTheNewestOfThoseWaitingOnAnotherThread)
{
    TWrites written;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id writerThread;
    TLatestWorker writer;
    writer.Hand([&] {
        writerThread = std::this_thread::get_id();
        started.set_value();
        released.wait_for(kBound);
        written.Add(1);
    });
    started.get_future().wait();
    EXPECT_NE(writerThread, std::this_thread::get_id());
    for (int write = 2; write <= 5; ++write)
        writer.Hand([&written, write] { written.Add(write); });
    EXPECT_TRUE(writer.Waiting());
    EXPECT_TRUE(writer.Busy());
    release.set_value();
    writer.Wait();
    EXPECT_FALSE(writer.Busy());
    EXPECT_EQ(written.Writes(), (std::vector<int>{1, 5}));

    writer.Hand([&] { written.Add(6); });
    writer.Wait();
    EXPECT_EQ(written.Writes(), (std::vector<int>{1, 5, 6})) << "the thread goes on after a pause";
}

TEST(LatestWorker, TheEndWritesWhatWaitsAndOnlyTheNewest)
{
    TWrites written;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        TLatestWorker writer;
        writer.Hand([&] {
            started.set_value();
            released.wait_for(kBound);
            written.Add(1);
        });
        started.get_future().wait();
        writer.Hand([&] { written.Add(2); });
        writer.Hand([&] { written.Add(3); });
        release.set_value();
    }
    EXPECT_EQ(written.Writes(), (std::vector<int>{1, 3}));
}

// Work dropped while it waits is never done (a preview no longer asked for); the work that
// runs meanwhile still ends.
TEST(LatestWorker, DroppedWorkIsNeverDone)
{
    TWrites written;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    TLatestWorker worker;
    worker.Hand([&] {
        started.set_value();
        released.wait_for(kBound);
        written.Add(1);
    });
    started.get_future().wait();
    worker.Hand([&] { written.Add(2); });
    worker.Drop();
    EXPECT_FALSE(worker.Waiting());
    release.set_value();
    worker.Wait();
    EXPECT_EQ(written.Writes(), (std::vector<int>{1}));
}

// A writer with nothing to write holds no thread (under Wine each holds about 1 MB of private
// memory): the thread a write starts ends with the last write, and the next write starts
// another.
TEST(LatestWorker, AThreadRunsOnlyWhileAWriteWaitsOrRuns)
{
    const int idle = test::ThreadsOfThisProcess();
    TWrites written;
    TLatestWorker writer;
    for (int write = 1; write <= 2; ++write) {
        writer.Hand([&written, write] { written.Add(write); });
        writer.Wait();
        EXPECT_TRUE(test::ThreadsComeBackTo(idle)) << "after write " << write;
    }
    EXPECT_EQ(written.Writes(), (std::vector<int>{1, 2}));
}

// A system with no thread to give: the write handed over then is made in place, by the
// caller, before the call returns; the writer is idle again, and the next write starts a
// thread as usual.
TEST(LatestWorker, AWriteWhoseThreadCannotBeMadeIsMadeByTheCaller)
{
    test::TFailingThreadStarts starts(1);
    TWrites written;
    std::thread::id firstWriter;
    std::thread::id secondWriter;
    TLatestWorker writer(starts.Starter());
    ASSERT_NO_THROW(writer.Hand([&] {
        firstWriter = std::this_thread::get_id();
        written.Add(1);
    }));
    EXPECT_EQ(written.Writes(), (std::vector<int>{1}));
    EXPECT_EQ(firstWriter, std::this_thread::get_id());
    EXPECT_FALSE(writer.Busy());

    writer.Hand([&] {
        secondWriter = std::this_thread::get_id();
        written.Add(2);
    });
    writer.Wait();
    EXPECT_EQ(written.Writes(), (std::vector<int>{1, 2}));
    EXPECT_NE(secondWriter, std::this_thread::get_id());
}

}  // namespace
}  // namespace tapistro
