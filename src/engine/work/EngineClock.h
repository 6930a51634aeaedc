// The time and the state of the system that decide when the timer's change may come. The
// program uses the system's; the engine's tests give a fake.
#pragma once

#include <cstdint>

namespace tapistro {

class TEngineClock {
public:
    virtual ~TEngineClock() = default;
    // Seconds since 1970-01-01 UTC.
    virtual std::int64_t Now() const = 0;
    // A full-screen program or game runs, presentation mode is on, or (when asked) battery
    // saver is on: a change the timer brings waits.
    virtual bool ChangesMustWait(bool onBatterySaverToo) const = 0;
};

#ifdef _WIN32
// The system clock, SHQueryUserNotificationState and the power status.
TEngineClock& SystemClock();
#endif

}  // namespace tapistro
