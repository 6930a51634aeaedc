// Putting one picture of the collection on the desktop.
#include "engine/Collection.h"
#include "engine/Desktop.h"
#include "engine/EngineScopes.h"
#include "engine/Placement.h"
#include "imaging/Picture.h"
#include "storage/FileHelpers.h"
#include "storage/IniFile.h"

namespace tapistro {

void TWallpaperEngine::ApplyWallpaper(std::int32_t id)
{
    std::u16string picturePath;
    {
        const TIniFileW settings(SettingsPath());
        picturePath = settings.ReadText(kFilesSection, WallpaperKey(id), u"");
    }
    if (!HasFile(picturePath))
        return;

    TTimerRestore timerRestore(host_);
    host_.SetChgTimerEnabled(false);

    // wallpaper.bmp is replaced only by a complete new one, so a picture that cannot be
    // decoded, or a write that fails, leaves the old wallpaper, the desktop values and
    // the current picture as they were.
    const std::u16string bitmapPath = WallpaperPath();
    const ConvertResult converted = ConvertPictureToBmp(picturePath, bitmapPath);
    if (converted.status != PictureStatus::Ok)
        return;

    const TScreenSize screen = PrimaryScreenSize();
    const TPlacement placement =
        ResolvePlacement(host_.PlacementIndex(), converted.width, converted.height, screen.Width, screen.Height);
    SetDesktopWallpaper(bitmapPath, placement);

    TIniFileW settings(SettingsPath());
    settings.WriteNumber(kMainSection, kCurrentIDKey, id);
    FCurrentID = id;
}

}  // namespace tapistro
