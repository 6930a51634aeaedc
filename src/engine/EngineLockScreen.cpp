// Planning the lock screen's part of a drawing: the lock screen shows the primary
// monitor's picture, at that monitor's size.
#include "engine/WallpaperEngine.h"

namespace tapistro {

TLockScreenJob TWallpaperEngine::LockScreenJob() const
{
    if (!InEffect(TEngineOption::LockScreen)) return {};
    const std::vector<TMonitorArea> monitors = monitors_->Monitors();
    if (monitors.empty()) return {};
    return {lockScreen_, dataFolder_, monitors.front().width, monitors.front().height, KeepsSubject()};
}

}  // namespace tapistro
