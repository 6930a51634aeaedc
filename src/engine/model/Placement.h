// How the desktop shows the wallpaper, and the registry values that say so.
#pragma once

#include <cstdint>
#include <string_view>

namespace tapistro {

// The placement the user chose; its number is the stored "Pos". Fill, Fit and Span are
// drawn by the program for each monitor at its own resolution; the others leave the
// placing to the system, with wallpaper.bmp the decoded picture.
enum class TPlacement : int { Automatic = 0, Center = 1, Tile = 2, Stretch = 3, Fill = 4, Fit = 5, Span = 6 };

// The placement a stored "Pos" names: 1 to 6 that one, anything else Automatic (the file
// keeps the number as it is).
TPlacement PlacementOfStored(std::int32_t storedPos);

// Whether the program renders the desktop for the placement (Fill, Fit, Span).
bool IsRenderedPlacement(TPlacement placement);

// Whether "Keep the subject in view" moves the placement's cut: Fill and Span cut the
// picture; the others show all of it.
bool CutsPicture(TPlacement placement);

// The placement applied for the chosen one and a picture of width x height on a primary
// screen of screenWidth x screenHeight (the whole screen, not the work area). Automatic
// tiles pictures smaller than 640 x 480 both ways, centres those matching one screen
// dimension or lower than 480, and stretches the rest when at least 640 wide.
TPlacement ResolvePlacement(TPlacement chosen, std::int64_t width, std::int64_t height, std::int64_t screenWidth,
                            std::int64_t screenHeight);

// "WallpaperStyle" and "TileWallpaper" under HKCU\Control panel\Desktop.
struct TDesktopStyle {
    std::u16string_view wallpaperStyle;
    std::u16string_view tileWallpaper;
};
// Center "0"/"0", Tile "1"/"1", Stretch "2"/"0" (Automatic is resolved before). The rendered
// placements, where the system takes no picture per monitor, tile ("0"/"1") a bitmap of the
// whole desktop's size laid out for the point the system tiles from (engine/DrawnDesktop.h),
// so each monitor shows exactly the pixels rendered for it.
TDesktopStyle DesktopStyleOf(TPlacement placement);

}  // namespace tapistro
