// The system's clock and the states in which a change would disturb the user.
#include <windows.h>
#include <shellapi.h>

#include <chrono>

#include "engine/work/EngineClock.h"

namespace tapistro {

namespace {

class TSystemClock final : public TEngineClock {
public:
    std::int64_t Now() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    bool ChangesMustWait(bool onBatterySaverToo) const override
    {
        QUERY_USER_NOTIFICATION_STATE state{};
        if (SUCCEEDED(SHQueryUserNotificationState(&state)) &&
            (state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN || state == QUNS_PRESENTATION_MODE))
            return true;
        SYSTEM_POWER_STATUS power{};
        // The byte after BatteryLifePercent is SystemStatusFlag in today's headers (mingw-w64
        // still names it Reserved1): bit 0 says battery saver is on.
        return onBatterySaverToo && GetSystemPowerStatus(&power) && (power.Reserved1 & 1) != 0;
    }
};

}  // namespace

TEngineClock& SystemClock()
{
    static TSystemClock clock;
    return clock;
}

}  // namespace tapistro
