#include "engine/Placement.h"

namespace tapistro {

TPlacement PlacementOfIndex(int itemIndex)
{
    switch (itemIndex) {
    case 1:
        return TPlacement::Center;
    case 2:
        return TPlacement::Tile;
    case 3:
        return TPlacement::Stretch;
    default:
        return TPlacement::Automatic;
    }
}

int PlacementItemOfStored(std::int32_t storedPos)
{
    return (storedPos >= 1 && storedPos <= 3) ? storedPos : 0;
}

TPlacement ResolvePlacement(int itemIndex, std::int64_t width, std::int64_t height, std::int64_t screenWidth,
                            std::int64_t screenHeight)
{
    const TPlacement chosen = PlacementOfIndex(itemIndex);
    if (chosen != TPlacement::Automatic) return chosen;
    if (height < 480 && width < 640) return TPlacement::Tile;
    if (height == screenHeight || width == screenWidth || height < 480) return TPlacement::Center;
    return width >= 640 ? TPlacement::Stretch : TPlacement::Center;
}

TDesktopStyle DesktopStyleOf(TPlacement placement)
{
    switch (placement) {
    case TPlacement::Tile:
        return {u"1", u"1"};
    case TPlacement::Stretch:
        return {u"2", u"0"};
    default:
        return {u"0", u"0"};
    }
}

}  // namespace tapistro
