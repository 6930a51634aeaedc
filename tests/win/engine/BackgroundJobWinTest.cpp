// A job off the window's thread that fails: its error reaches the engine's thread where the result
// is taken, instead of ending the program, and the next job still runs.
#include <gtest/gtest.h>

#include <exception>
#include <vector>

#include "engine/BackgroundJob.h"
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

}  // namespace
}  // namespace tapistro::test
