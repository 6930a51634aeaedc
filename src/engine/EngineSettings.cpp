// Seeding settings.ini and restoring the options from it at start.
#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/Placement.h"
#include "engine/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/StorageErrors.h"

#include <utility>

namespace tapistro {

void TWallpaperEngine::LoadSettings()
{
    const TSettingsStore settings = Settings();
    settings.SeedIfMissing();

    // One copy of the file for the whole load: what the handlers write meanwhile does
    // not change what is read. Names match case-blind ("RunOnStartUp" is found too).
    const TIniDocument stored = settings.Read();
    {
        TLoadingScope quiet(FLoading);
        host_.PlaceWindow(ReadNumber(stored, setting::X), ReadNumber(stored, setting::Y));
        const bool run = ReadFlag(stored, setting::RunOnStartup);
        host_.SetRunOnStartupChecked(run);
        host_.SetChangeOnStartupEnabled(run);
        host_.SetChangeOnStartupLabelEnabled(run);
        if (run)
            host_.SetChangeOnStartupChecked(ReadFlag(stored, setting::ChgOnStartup));
    }

    // With FLoading clear the timer box and the minutes box act: the timer starts at 30
    // minutes, then at the stored number when that differs.
    // Their write-backs may fail (a read-only file): the timer and the rest still load,
    // then the first failure is raised.
    loadWriteFailure_ = nullptr;
    deferWriteFailures_ = true;
    if (ReadNumber(stored, setting::ChgTime) >= 1) {
        SetTimerCheckedByProgram(true);
        SetMinutesTextByProgram(ReadText(stored, setting::ChgTime));
    } else {
        host_.SetMinutesEnabled(false);
    }

    {
        TLoadingScope quiet(FLoading);
        host_.SetPlacementIndex(PlacementItemOfStored(ReadNumber(stored, setting::Pos)));
        host_.SetRandomChecked(ReadFlag(stored, setting::Random));
    }
    FCurrentID = ReadNumber(stored, setting::CurrentID);
    deferWriteFailures_ = false;
    if (loadWriteFailure_)
        std::rethrow_exception(std::exchange(loadWriteFailure_, nullptr));
}

}  // namespace tapistro
