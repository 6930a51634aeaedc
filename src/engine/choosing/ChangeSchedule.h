// When the timer's next change is due, kept as a clock time ("NextChange" in [Main]) and
// not only as a countdown, so that sleep, a restart and a moved clock keep the rhythm:
// a time passed while the computer slept or the program was not running gives one change,
// not one per missed interval, and a clock moved back restarts the interval instead of
// stopping the slideshow. Times are seconds since 1970-01-01 UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tapistro {

class TChangeSchedule {
public:
    // The interval begins anew at `now`.
    void Restart(std::int64_t now, std::int64_t intervalSeconds);
    // At start: goes on from the stored time when it lies within one interval from `now`
    // or has passed (then the change is due at once); restarts otherwise.
    void Continue(std::int64_t now, std::int64_t intervalSeconds, std::optional<std::int64_t> storedNext);

    bool Due(std::int64_t now) const { return now >= next_; }
    // How long the timer waits from `now`, never less than 0. A next time more than one
    // interval ahead means the clock went back: the interval restarts at `now`.
    std::int64_t SecondsToWait(std::int64_t now);

    std::int64_t Next() const noexcept { return next_; }
    std::int64_t Interval() const noexcept { return interval_; }

private:
    std::int64_t interval_ = 60;
    std::int64_t next_ = 0;
};

// "2026-12-16T10:30:00Z", and back; nothing for any other text.
std::u16string FormatClockTime(std::int64_t secondsSinceEpoch);
std::optional<std::int64_t> ParseClockTime(std::u16string_view text);

}  // namespace tapistro
