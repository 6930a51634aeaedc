// The Windows start-up entry and the two options that set it.
#include "engine/Collection.h"
#include "engine/RunEntry.h"
#include "engine/WallpaperEngine.h"

namespace tapistro {

void TWallpaperEngine::SetRunOnStartup(bool runOnStartup)
{
    options_.runOnStartup = runOnStartup;
    // Off, the change box shows unticked; "ChgOnStartup" keeps its stored value.
    if (!runOnStartup) options_.changeOnStartup = false;
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::RunOnStartup, runOnStartup);
    if (runOnStartup) {
        WriteRunEntryFromOptions();
    } else {
        DeleteRunEntry();
    }
}

void TWallpaperEngine::SetChangeOnStartup(bool changeOnStartup)
{
    options_.changeOnStartup = changeOnStartup;
    listener_.OptionsChanged();
    Settings().WriteFlag(setting::ChgOnStartup, changeOnStartup);
    if (options_.runOnStartup) WriteRunEntryFromOptions();
}

void TWallpaperEngine::WriteRunEntryFromOptions()
{
    WriteRunEntry(RunEntryCommand(programPath_, options_.changeOnStartup));
}

}  // namespace tapistro
