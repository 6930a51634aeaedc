// The Windows start-up entry and the two boxes that set it.
#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/RunEntry.h"

namespace tapistro {

void TWallpaperEngine::CheckRunOnStartupClick()
{
    if (FLoading)
        return;
    const bool run = host_.RunOnStartupChecked();
    Settings().WriteFlag(setting::RunOnStartup, run);
    if (run) {
        host_.SetChgOnStartupEnabled(true);
        host_.SetChgOnStartupLabelEnabled(true);
        WriteRunEntryFromBoxes();
        return;
    }
    host_.SetChgOnStartupEnabled(false);
    {
        // "ChgOnStartup" keeps its stored value: the box's handler is silenced.
        TLoadingScope quiet(FLoading);
        host_.SetChgOnStartupChecked(false);
    }
    host_.SetChgOnStartupLabelEnabled(false);
    DeleteRunEntry();
}

void TWallpaperEngine::CheckChgOnStartupClick()
{
    if (FLoading)
        return;
    Settings().WriteFlag(setting::ChgOnStartup, host_.ChgOnStartupChecked());
    if (host_.RunOnStartupChecked())
        WriteRunEntryFromBoxes();
}

void TWallpaperEngine::WriteRunEntryFromBoxes()
{
    WriteRunEntry(RunEntryCommand(programPath_, host_.ChgOnStartupChecked()));
}

}  // namespace tapistro
