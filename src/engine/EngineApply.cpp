// Putting one picture of the collection on the desktop.
#include "engine/Collection.h"
#include "engine/Desktop.h"
#include "engine/EngineScopes.h"
#include "engine/Placement.h"
#include "imaging/Picture.h"
#include "storage/FileHelpers.h"

namespace tapistro {

bool TWallpaperEngine::ApplyWallpaper(std::int32_t id)
{
    // The list holds the path: the file is not read again for it.
    const std::ptrdiff_t row = RowOfID(files_, id);
    if (row < 0) return false;
    const std::u16string picturePath = files_[static_cast<std::size_t>(row)].FullPath;
    if (!HasFile(picturePath)) return false;

    TTimerRestore timerRestore(*this);
    SetTimerRunning(false);

    // wallpaper.bmp is replaced only by a complete new one, so a picture that cannot be
    // decoded, or a write that fails, leaves the old wallpaper, the desktop values and
    // the current picture as they were.
    const std::u16string bitmapPath = WallpaperPath();
    const ConvertResult converted = ConvertPictureToBmp(picturePath, bitmapPath);
    if (converted.status != PictureStatus::Ok) return false;

    const TScreenSize screen = PrimaryScreenSize();
    const TPlacement placement =
        ResolvePlacement(options_.placementItem, converted.width, converted.height, screen.Width, screen.Height);
    SetDesktopWallpaper(bitmapPath, placement);

    Settings().WriteNumber(setting::CurrentID, id);
    currentID_ = id;
    listener_.CurrentPictureChanged();
    return true;
}

}  // namespace tapistro
