// The Windows start-up entry and the two boxes that set it.
#include "engine/Collection.h"
#include "engine/EngineScopes.h"
#include "engine/RunEntry.h"

namespace tapistro {

void TWallpaperEngine::RunOnStartupChanged()
{
    if (FLoading)
        return;
    const bool run = host_.RunOnStartupChecked();
    Settings().WriteFlag(setting::RunOnStartup, run);
    if (run) {
        host_.SetChangeOnStartupEnabled(true);
        host_.SetChangeOnStartupLabelEnabled(true);
        WriteRunEntryFromBoxes();
        return;
    }
    host_.SetChangeOnStartupEnabled(false);
    {
        // "ChgOnStartup" keeps its stored value: the box's handler is silenced.
        TLoadingScope quiet(FLoading);
        host_.SetChangeOnStartupChecked(false);
    }
    host_.SetChangeOnStartupLabelEnabled(false);
    DeleteRunEntry();
}

void TWallpaperEngine::ChangeOnStartupChanged()
{
    if (FLoading)
        return;
    Settings().WriteFlag(setting::ChgOnStartup, host_.ChangeOnStartupChecked());
    if (host_.RunOnStartupChecked())
        WriteRunEntryFromBoxes();
}

void TWallpaperEngine::WriteRunEntryFromBoxes()
{
    WriteRunEntry(RunEntryCommand(programPath_, host_.ChangeOnStartupChecked()));
}

}  // namespace tapistro
