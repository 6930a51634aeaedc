// Jobs off the engine's thread: the result comes back through the poster, and a job that
// fails has its error reach the engine's thread where the result is taken, instead of
// ending the program; the next job still runs.
#include <gtest/gtest.h>

#include <exception>
#include <thread>
#include <vector>

#include "engine/threads/BackgroundJob.h"
#include "TestPoster.h"
#include "storage/StorageErrors.h"

namespace tapistro::test {
namespace {

using Pictures = std::vector<int>;

TEST(BackgroundJobTest, AFailedJobRaisesItsErrorWhereItsResultIsTaken)
{
    TBackgroundJob<Pictures> job;
    job.Start([]() -> Pictures { throw EFOpenError(u"Cannot open file settings.ini"); });
    EXPECT_THROW(job.Take(), EFOpenError);
    EXPECT_FALSE(job.Running());

    job.Start([] { return Pictures{1, 2}; });
    EXPECT_EQ(job.Take(), (Pictures{1, 2})) << "the next job runs, and its result is its own";

    std::exception_ptr failure;
    job.Start([]() -> Pictures { throw std::bad_alloc(); });
    EXPECT_TRUE(job.Take(failure).empty());
    EXPECT_TRUE(failure);
    job.Start([] { return Pictures{3}; });
    EXPECT_EQ(job.Take(failure), Pictures{3});
    EXPECT_FALSE(failure) << "an error is handed over once";
}

// With a poster the job runs on a thread of its own, and its end runs where the poster
// takes it, after the job; without one, in place before Start returns.
TEST(BackgroundJobTest, AJobsEndComesThroughThePoster)
{
    TTestPoster engineThread;
    int ends = 0;
    TBackgroundJob<std::thread::id> job([&ends] { ++ends; });
    job.Start([] { return std::this_thread::get_id(); });
    EXPECT_EQ(ends, 1) << "in place";
    EXPECT_EQ(job.Take(), std::this_thread::get_id());

    job.PostTo(engineThread.Poster());
    job.Start([] { return std::this_thread::get_id(); });
    EXPECT_TRUE(job.Running());
    ASSERT_TRUE(engineThread.RunNext());
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(job.Finished());
    EXPECT_NE(job.Take(), std::this_thread::get_id());
    EXPECT_FALSE(job.Running());
}

}  // namespace
}  // namespace tapistro::test
