// How the desktop shows the wallpaper, and the registry values that say so.
#pragma once

#include <cstdint>
#include <string_view>

namespace tapistro {

// The item index of the placement box and the stored "Pos".
enum class TPlacement : int { Automatic = 0, Center = 1, Tile = 2, Stretch = 3 };

// The placement the box's item index names; any index other than 1, 2 or 3 is Automatic.
TPlacement PlacementOfIndex(int itemIndex);

// The box item shown for a stored "Pos": 1, 2 or 3 select that item, anything else item 0.
int PlacementItemOfStored(std::int32_t storedPos);

// The placement applied for the box's item index and a picture of width x height on a
// primary screen of screenWidth x screenHeight (the whole screen, not the work area).
// Automatic tiles pictures smaller than 640 x 480 both ways, centres those matching one
// screen dimension or lower than 480, and stretches the rest when at least 640 wide.
TPlacement ResolvePlacement(int itemIndex, std::int64_t width, std::int64_t height, std::int64_t screenWidth,
                            std::int64_t screenHeight);

// "WallpaperStyle" and "TileWallpaper" under HKCU\Control panel\Desktop.
struct TDesktopStyle {
    std::u16string_view WallpaperStyle;
    std::u16string_view TileWallpaper;
};
// Center "0"/"0", Tile "1"/"1", Stretch "2"/"0" (Automatic is resolved before).
TDesktopStyle DesktopStyleOf(TPlacement placement);

}  // namespace tapistro
