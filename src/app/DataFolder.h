// The per-user folder of settings.ini and wallpaper.bmp.
#pragma once

#include <string>
#include <string_view>

namespace tapistro {

// Empty until the main window is made, which fixes it for the whole run. Kept in
// UTF-16 all the way, so a profile folder with any letters works.
extern std::u16string DataFolder;

// The shell's application-data folder joined with "\Tapistro", or, when the shell
// cannot give that folder, the folder of the program file.
std::u16string LocateDataFolder(std::u16string_view appDataFolder, std::u16string_view programFolder);

#ifdef _WIN32
// Fixes DataFolder from the shell (or from `overrideFolder` when it is not empty) and
// creates it with any missing parents; a folder that cannot be made is not reported
// here (the settings writes report it).
void SetUpDataFolder(std::u16string_view overrideFolder = {});

struct TEngineSetup;  // engine/WallpaperEngine.h
// Fixes DataFolder as SetUpDataFolder does, before the engine is made, so the engine's
// paths never change; what the program's engine is made with.
TEngineSetup EngineSetupAt(std::u16string_view overrideFolder = {});
#endif

}  // namespace tapistro
