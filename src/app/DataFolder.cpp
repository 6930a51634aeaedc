#include "app/DataFolder.h"

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>

#include "engine/WallpaperEngine.h"
#include "storage/FileHelpers.h"
#include "storage/PathParts.h"
#include "storage/TextConv.h"
#endif

namespace tapistro {

std::u16string DataFolder;

std::u16string LocateDataFolder(std::u16string_view appDataFolder, std::u16string_view programFolder)
{
    if (appDataFolder.empty()) return std::u16string(programFolder);
    std::u16string folder(appDataFolder);
    folder += u"\\Tapistro";
    return folder;
}

#ifdef _WIN32
namespace {

std::u16string ShellAppDataFolder()
{
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return {};
    return FromWide(buffer);
}

}  // namespace

void SetUpDataFolder(std::u16string_view overrideFolder)
{
    DataFolder = overrideFolder.empty() ? LocateDataFolder(ShellAppDataFolder(), FolderOf(ProgramArgument(0)))
                                        : std::u16string(overrideFolder);
    if (!DataFolder.empty()) MakeFolders(DataFolder);
}

TEngineSetup EngineSetupAt(std::u16string_view overrideFolder)
{
    SetUpDataFolder(overrideFolder);
    TEngineSetup setup;
    setup.dataFolder = DataFolder;
    return setup;
}
#endif

}  // namespace tapistro
