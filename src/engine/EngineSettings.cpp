// Seeding settings.ini and restoring the options from it at start.
#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/Placement.h"
#include "engine/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/FileIO.h"
#include "storage/MemIniFile.h"
#include "storage/StorageErrors.h"

#include <utility>

namespace tapistro {

void TWallpaperEngine::LoadSettings()
{
    const std::u16string settingsPath = SettingsPath();
    if (!HasFile(settingsPath))
        WriteFileBytes(settingsPath, SettingsSeedBytes());

    // One copy of the file for the whole load: what the handlers write meanwhile does
    // not change what is read. The stored keys "RunOnStartup" and "ChgOnStartup" are
    // found under these spellings because names match case-blind.
    const TMemIniFileW stored(settingsPath);
    {
        TLoadingScope quiet(FLoading);
        host_.PlaceWindow(stored.ReadNumber(kMainSection, u"X", -1), stored.ReadNumber(kMainSection, u"Y", -1));
        const bool run = stored.ReadFlag(kMainSection, u"RunOnStartUp", false);
        host_.SetRunOnStartupChecked(run);
        host_.SetChangeOnStartupEnabled(run);
        host_.SetChangeOnStartupLabelEnabled(run);
        if (run)
            host_.SetChangeOnStartupChecked(stored.ReadFlag(kMainSection, u"ChgOnStartUp", false));
    }

    // With FLoading clear the timer box and the minutes box act: the timer starts at 30
    // minutes, then at the stored number when that differs.
    // Their write-backs may fail (a read-only file): the timer and the rest still load,
    // then the first failure is raised.
    loadWriteFailure_ = nullptr;
    deferWriteFailures_ = true;
    if (stored.ReadNumber(kMainSection, u"ChgTime", 0) >= 1) {
        SetTimerCheckedByProgram(true);
        SetMinutesTextByProgram(stored.ReadText(kMainSection, u"ChgTime", u"0"));
    } else {
        host_.SetMinutesEnabled(false);
    }

    {
        TLoadingScope quiet(FLoading);
        host_.SetPlacementIndex(PlacementItemOfStored(stored.ReadNumber(kMainSection, u"Pos", 0)));
        host_.SetRandomChecked(stored.ReadFlag(kMainSection, u"Random", false));
    }
    FCurrentID = stored.ReadNumber(kMainSection, kCurrentIDKey, 0);
    deferWriteFailures_ = false;
    if (loadWriteFailure_)
        std::rethrow_exception(std::exchange(loadWriteFailure_, nullptr));
}

}  // namespace tapistro
