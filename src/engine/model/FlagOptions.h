// The on/off options of the main window, one row each: the option as the listener names it,
// its field of TEngineOptions, its key in settings.ini (whose value for a missing key is the
// option's default) and when it has something to do. The engine reads, stores and applies
// every row alike (TWallpaperEngine::SetFlag); the window shows each row as a box
// (app/OptionBoxes.h). A new on/off option is a row here, a row there, its texts and its
// behaviour.
#pragma once

#include <span>

#include "engine/model/EngineOptions.h"
#include "engine/model/Placement.h"
#include "engine/settings/SettingsFile.h"
#include "storage/IniDocument.h"

namespace tapistro {

// What decides whether an option has something to do now.
struct TOptionContext {
    TPlacement placement = TPlacement::Automatic;
    // The system lets a program set the lock screen's picture (Windows 10 and later).
    bool lockScreenAvailable = false;
};

struct TFlagOption {
    TEngineOption option;
    bool TEngineOptions::*field;
    const TSettingKey* key;
    // Whether the option acts in the context; one that does not keeps its state, and its box
    // is greyed.
    bool (*usable)(const TOptionContext& context);
};

std::span<const TFlagOption> FlagOptions();
// The row of an on/off option; null for the other options.
const TFlagOption* FindFlagOption(TEngineOption option);
// Whether the option acts in the context (true for an option that is not on/off).
bool OptionUsable(TEngineOption option, const TOptionContext& context);
// The option is ticked and acts in the context.
bool FlagInEffect(const TEngineOptions& options, TEngineOption option, const TOptionContext& context);
// Every on/off option as settings.ini stores it; a missing key gives the option's default.
void ReadFlagOptions(const TIniDocument& stored, TEngineOptions& options);

}  // namespace tapistro
