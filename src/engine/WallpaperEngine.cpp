#include "engine/WallpaperEngine.h"

#include <chrono>

#include "engine/Collection.h"
#include "engine/SettingsFile.h"
#include "storage/FileHelpers.h"
#include "storage/IniFile.h"

namespace tapistro {

TWallpaperEngine::TWallpaperEngine(EngineListener& listener, ChangeTimer& timer)
    : TWallpaperEngine(listener, timer, ProgramArgument(0))
{
}

TWallpaperEngine::TWallpaperEngine(EngineListener& listener, ChangeTimer& timer, std::u16string programPath)
    : listener_(listener), timer_(timer), programPath_(std::move(programPath))
{
    SeedRandom(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void TWallpaperEngine::SeedRandom(std::uint32_t seed)
{
    random_.seed(seed);
}

std::u16string TWallpaperEngine::SettingsPath() const
{
    return SettingsFilePath(listener_.DataFolderPath());
}

std::u16string TWallpaperEngine::WallpaperPath() const
{
    return listener_.DataFolderPath() + u"\\wallpaper.bmp";
}

}  // namespace tapistro
