#include "engine/WallpaperEngine.h"

#include <chrono>

#include "engine/Collection.h"
#include "engine/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/IniFile.h"

namespace tapistro {

TWallpaperEngine::TWallpaperEngine(EngineHost& host) : TWallpaperEngine(host, ProgramArgument(0)) {}

TWallpaperEngine::TWallpaperEngine(EngineHost& host, std::u16string programPath)
    : host_(host), programPath_(std::move(programPath))
{
    SeedRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void TWallpaperEngine::SeedRandom(std::uint32_t seed)
{
    random_.seed(seed);
}

std::u16string TWallpaperEngine::SettingsPath() const
{
    return SettingsFilePath(host_.DataFolderPath());
}

std::u16string TWallpaperEngine::WallpaperPath() const
{
    return host_.DataFolderPath() + u"\\wallpaper.bmp";
}

void TWallpaperEngine::PlacementChanged()
{
    Settings().WriteNumber(setting::Pos, host_.PlacementIndex());
}

}  // namespace tapistro
