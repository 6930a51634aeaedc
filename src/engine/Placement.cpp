#include "engine/Placement.h"

namespace tapistro {

TPlacement PlacementOfIndex(int itemIndex)
{
    return (itemIndex >= 1 && itemIndex < kPlacementItems) ? static_cast<TPlacement>(itemIndex) : TPlacement::Automatic;
}

int PlacementItemOfStored(std::int32_t storedPos)
{
    return (storedPos >= 1 && storedPos < kPlacementItems) ? storedPos : 0;
}

bool IsRenderedPlacement(TPlacement placement)
{
    return placement == TPlacement::Fill || placement == TPlacement::Fit || placement == TPlacement::Span;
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
    case TPlacement::Fill:
    case TPlacement::Fit:
    case TPlacement::Span:
        return {u"0", u"1"};
    default:
        return {u"0", u"0"};
    }
}

}  // namespace tapistro
