// The timer's next change as a clock time: sleep, restarts and a moved clock.
#include <gtest/gtest.h>

#include "engine/choosing/ChangeSchedule.h"

namespace tapistro {
namespace {

constexpr std::int64_t kStart = 1'800'000'000;  // 2027-01-15T08:00:00Z
constexpr std::int64_t kHour = 3600;

TEST(ChangeSchedule, ARestartGoesOnFromTheStoredTime)
{
    struct Case {
        const char* what;
        std::optional<std::int64_t> stored;
        std::int64_t waits;
    };
    const Case cases[] = {
        {"stopped in the middle of a 12-hour interval", kStart + 5 * kHour, 5 * kHour},
        {"the time passed while it was not running: one change at once", kStart - 30 * kHour, 0},
        {"a time further ahead than one interval (the clock went back)", kStart + 13 * kHour, 12 * kHour},
        {"no stored time", std::nullopt, 12 * kHour},
    };
    for (const Case& c : cases) {
        TChangeSchedule schedule;
        schedule.Continue(kStart, 12 * kHour, c.stored);
        EXPECT_EQ(schedule.SecondsToWait(kStart), c.waits) << c.what;
        EXPECT_EQ(schedule.Due(kStart), c.waits == 0) << c.what;
    }
}

// After sleep or a clock moved far forward the change is due once; the next one comes a
// whole interval after it, not at once again for every interval missed.
TEST(ChangeSchedule, AMissedStretchGivesOneChange)
{
    TChangeSchedule schedule;
    schedule.Restart(kStart, kHour);
    const std::int64_t resumed = kStart + 26 * kHour;
    EXPECT_TRUE(schedule.Due(resumed));
    schedule.Restart(resumed, kHour);  // the change was made
    EXPECT_FALSE(schedule.Due(resumed + 1));
    EXPECT_EQ(schedule.SecondsToWait(resumed + 1), kHour - 1);
}

TEST(ChangeSchedule, AClockMovedBackRestartsTheIntervalInsteadOfStopping)
{
    TChangeSchedule schedule;
    schedule.Restart(kStart, kHour);
    const std::int64_t movedBack = kStart - 48 * kHour;
    EXPECT_EQ(schedule.SecondsToWait(movedBack), kHour);
    EXPECT_EQ(schedule.Next(), movedBack + kHour);
}

TEST(ChangeSchedule, ClockTimesAreWrittenAndReadAsUtcText)
{
    EXPECT_EQ(FormatClockTime(0), u"1970-01-01T00:00:00Z");
    EXPECT_EQ(FormatClockTime(kStart), u"2027-01-15T08:00:00Z");
    EXPECT_EQ(FormatClockTime(951782400 + 86399), u"2000-02-29T23:59:59Z");
    for (std::int64_t time : {std::int64_t{0}, kStart, std::int64_t{951782400}, std::int64_t{4102444799}})
        EXPECT_EQ(ParseClockTime(FormatClockTime(time)), time);
    for (const char16_t* wrong : {u"", u"2027-01-15 08:00:00Z", u"2027-02-30T08:00:00Z", u"2027-01-15T24:00:00Z",
                                  u"2027-13-01T00:00:00Z", u"2027-01-15T08:00:00", u"20x7-01-15T08:00:00Z"})
        EXPECT_FALSE(ParseClockTime(wrong));
}

}  // namespace
}  // namespace tapistro
